#include "service/ReferenceService.h"

#include "service/ServicePages.h"

#include <httplib.h>

namespace
{
const char* const sessionCookieName = "beegosessionID";
const char* const html = "text/html; charset=utf-8";
const char* const json = "application/json; charset=utf-8";

/** The session cookie's value in the request's Cookie header; empty without one. */
std::string sessionOf(const httplib::Request& request)
{
    const auto header = request.get_header_value("Cookie");
    const std::string key = std::string(sessionCookieName) + "=";
    // A hit counts only at the start of the header or after a separator: in "xbeegosessionID=1;
    // beegosessionID=2" the first hit is passed over and "2" is returned.
    for (std::size_t at = header.find(key); at != std::string::npos; at = header.find(key, at + 1))
    {
        if (at != 0 && header[at - 1] != ' ' && header[at - 1] != ';' && header[at - 1] != ':')
            continue;
        const auto start = at + key.size();
        // The last cookie has no ";" after it: find() then gives npos, and the huge count left by
        // the subtraction makes substr() take the rest of the header.
        return header.substr(start, header.find(';', start) - start);
    }
    return {};
}

// JSON::toString adds the quotes and escapes around the message, so answer(0, "ok") gives
// {"code":0,"msg":"ok"}. The code stays an unquoted number, as the login page compares it with 0
// by type too.
std::string answer(int code, const std::string& message)
{
    // Written without spaces: the program looks for the text "code":0.
    const auto text = juce::JSON::toString(juce::var(juce::String::fromUTF8(message.c_str())));
    return "{\"code\":" + std::to_string(code) + ",\"msg\":" + text.toStdString() + "}";
}

/** The item name a download call names: the standard Base64 of its UTF-8 text. */
std::optional<juce::String> itemName(const httplib::Request& request)
{
    // A missing parameter, text that is not Base64 and a name the catalogue refuses all end as
    // nullopt, which the routes turn into 404. "cGFjay9yYWlu" decodes to "pack/rain".
    if (!request.has_param("soundName"))
        return std::nullopt;
    juce::MemoryOutputStream decoded;
    if (!juce::Base64::convertFromBase64(decoded, request.get_param_value("soundName")))
        return std::nullopt;
    const auto name = decoded.toUTF8();
    return Catalogue::isItemName(name) ? std::optional(name) : std::nullopt;
}

std::vector<std::string> toStrings(const juce::StringArray& names)
{
    std::vector<std::string> out;
    for (const auto& name : names)
        out.push_back(name.toStdString());
    return out;
}
} // namespace

// The header only forward-declares httplib::Server, so constructor and destructor stand here,
// where unique_ptr sees the complete type.
ReferenceService::ReferenceService() : server(std::make_unique<httplib::Server>()) {}

ReferenceService::~ReferenceService()
{
    stop();
}

std::string ReferenceService::address() const
{
    return "http://127.0.0.1:" + std::to_string(boundPort);
}

bool ReferenceService::start(const Options& options)
{
    if (!store.open(options.database, options.sessionLifetime))
        return false;
    store.createAccount(options.demoEmail, options.demoPassword);
    // The handlers dereference the catalogue, so it has to exist before the server's thread
    // starts.
    catalogue = std::make_unique<Catalogue>(options.contentFolder);
    contentDelay = options.contentDelay;
    addRoutes();
    // A form larger than this is no request of the program's.
    server->set_payload_max_length(64 * 1024);
    // Binding apart from listening makes the chosen port known, and a refused one reportable,
    // before start() returns. Both ways of binding leave -1 on failure.
    boundPort = options.port == 0 ? server->bind_to_any_port("127.0.0.1")
                                  : (server->bind_to_port("127.0.0.1", options.port) ? options.port
                                                                                     : -1);
    if (boundPort <= 0)
        return false;
    thread = std::thread([this] { server->listen_after_bind(); });
    return true;
}

void ReferenceService::stop()
{
    // A second call, such as the destructor's after an explicit stop(), finds nothing to join and
    // does nothing.
    if (thread.joinable())
    {
        server->stop();
        thread.join();
    }
}

void ReferenceService::addRoutes()
{
    using httplib::Request;
    using httplib::Response;
    auto& s = *server;

    s.Get("/login", [](const Request&, Response& res) { res.set_content(ServicePages::login(), html); });
    s.Post("/login", [this](const Request& req, Response& res) {
        const auto email = req.get_param_value("email");
        if (!store.checkPassword(email, req.get_param_value("password")))
            return res.set_content(answer(1, "邮箱或密码错误"), json);
        const auto session = store.startSession(email);
        if (!session)
            return res.set_content(answer(1, "无法登录"), json);
        // Two cookies, as the program must find its own among several.
        res.set_header("Set-Cookie", "lang=zh-CN; Path=/");
        // set_header() adds to a multimap, so this Set-Cookie stands beside the first instead of
        // replacing it.
        res.set_header("Set-Cookie", std::string(sessionCookieName) + "=" + *session +
                                         "; Path=/; HttpOnly");
        res.set_content(answer(0, "登录成功"), json);
    });
    s.Post("/get-login-status", [this](const Request& req, Response& res) {
        const bool in = store.sessionAccount(sessionOf(req)).has_value();
        res.set_content(answer(in ? 0 : 1, in ? "已登录" : "未登录"), json);
    });
    s.Post("/logout", [this](const Request& req, Response& res) {
        store.endSession(sessionOf(req));
        res.set_content(answer(0, "已退出"), json);
    });

    s.Post("/get-sound-extra-info", [this](const Request& req, Response& res) {
        const auto name = itemName(req);
        if (!name || !catalogue->contains(Catalogue::Kind::sound, *name))
            return void(res.status = 404);
        res.set_content(answer(0, "ok"), json);
    });
    s.Post("/get-effect-extra-info", [this](const Request& req, Response& res) {
        const auto name = itemName(req);
        const auto info = name ? catalogue->effectInformation(*name) : std::nullopt;
        if (!info)
            return void(res.status = 404);
        res.set_content(info->toStdString(), json);
    });
    // Makes one handler for each kind. The handler copies this and kind, since it stays in the
    // server after the locals of addRoutes() are gone.
    const auto content = [this](Catalogue::Kind kind)
    {
        return [this, kind](const Request& req, Response& res)
        {
            // The wait comes before the lookup, so a 404 is delayed as well.
            std::this_thread::sleep_for(contentDelay);
            const auto name = itemName(req);
            const auto zip = name ? catalogue->archive(kind, *name) : std::nullopt;
            if (!zip)
                return void(res.status = 404);
            // The size is passed because a ZIP holds zero bytes; set_content() copies the data, so
            // the archive may go out of scope afterwards.
            res.set_content(static_cast<const char*>(zip->getData()), zip->getSize(),
                            "application/zip");
        };
    };
    s.Post("/get-sound-content", content(Catalogue::Kind::sound));
    s.Post("/get-effect-content", content(Catalogue::Kind::effect));
    s.Post("/get-dll-content", content(Catalogue::Kind::plugin));

    // An empty string means "not logged in"; the pages and "/modify-password" test for it. The
    // routes capture this lambda by copy, as it is a local too.
    const auto account = [this](const Request& req)
    { return store.sessionAccount(sessionOf(req)).value_or(std::string()); };
    s.Get("/down-sound", [this, account](const Request& req, Response& res) {
        // address() is called for each request, because the port is not yet bound when the routes
        // are registered. The 1 becomes the kind "1" in the page's script.
        res.set_content(ServicePages::downloads(1, toStrings(catalogue->names(Catalogue::Kind::sound)),
                                                address(), account(req)),
                        html);
    });
    s.Get("/down-effect", [this, account](const Request& req, Response& res) {
        res.set_content(ServicePages::downloads(2, toStrings(catalogue->names(Catalogue::Kind::effect)),
                                                address(), account(req)),
                        html);
    });
    s.Get("/user-register", [](const Request&, Response& res) {
        res.set_content(ServicePages::userRegister(), html);
    });
    s.Post("/user-register", [this](const Request& req, Response& res) {
        const bool made =
            store.createAccount(req.get_param_value("email"), req.get_param_value("password"));
        res.set_content(made ? answer(0, "注册成功") : answer(1, "邮箱已被使用或为空"), json);
    });
    s.Get("/user-info-static", [account](const Request& req, Response& res) {
        res.set_content(ServicePages::userInfo(account(req)), html);
    });
    s.Get("/recharge", [account](const Request& req, Response& res) {
        res.set_content(ServicePages::recharge(account(req)), html);
    });
    s.Get("/modify-password", [](const Request&, Response& res) {
        res.set_content(ServicePages::modifyPassword(), html);
    });
    s.Post("/modify-password", [this, account](const Request& req, Response& res) {
        const auto email = account(req);
        // Without a session the store is not asked at all; the client gets the same message as for
        // a wrong old password.
        const bool changed = !email.empty() &&
                             store.changePassword(email, req.get_param_value("oldPassword"),
                                                  req.get_param_value("newPassword"));
        res.set_content(changed ? answer(0, "密码已修改") : answer(1, "未登录或旧密码错误"), json);
    });
    s.Get("/retrieve-password", [](const Request&, Response& res) {
        res.set_content(ServicePages::retrievePassword(), html);
    });
    s.Get("/bbs", [](const Request&, Response& res) { res.set_content(ServicePages::forum(), html); });
}
