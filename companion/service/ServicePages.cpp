/*
 * Builds complete HTML pages as strings. page() joins title, body and script into one document,
 * and the page functions supply these parts. Pages with a form add the shared script, whose
 * postForm() sends the fields and writes the answer's message into the element "msg". After a
 * login or a download click the page calls the program's native function if there is one. Whether
 * someone is logged in is told by the account argument alone, empty meaning nobody.
 */
#include "service/ServicePages.h"

namespace
{
// The three texts go in unchanged, so callers escape foreign text first. The script runs in the
// head, before the body exists: it may define functions, but elements can be looked up only once
// these are called.
std::string page(const std::string& title, const std::string& body,
                 const std::string& script = {})
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title>\n<style>body{font-family:sans-serif;margin:12px;background:#fafafa}"
           "input{margin:3px 0}button{margin:3px}.item{margin:4px 0}</style>\n"
           "<script>\n" + script + "\n</script></head>\n<body>\n" + body + "\n</body></html>\n";
}

/** Posts a form and shows the answer's "msg" in the element "msg". */
const char* postFormScript = R"js(function postForm(path, fields, done) {
  var body = Object.keys(fields).map(function (k) {
    return encodeURIComponent(k) + "=" + encodeURIComponent(fields[k]);
  }).join("&");
  fetch(path, {method: "POST", credentials: "same-origin",
               headers: {"Content-Type": "application/x-www-form-urlencoded"}, body: body})
    .then(function (r) { return r.json(); })
    .then(function (j) { document.getElementById("msg").textContent = j.msg; if (done) done(j); })
    .catch(function () { document.getElementById("msg").textContent = "网络错误"; });
}
function value(id) { return document.getElementById(id).value; })js";
} // namespace

namespace ServicePages
{
std::string escape(const std::string& text)
{
    std::string out;
    // Works one character at a time, so an "&" it has just written is not escaped again: "R&B"
    // becomes "R&amp;B". Bytes of multi-byte UTF-8 characters match no case and pass through.
    for (const char c : text)
    {
        switch (c)
        {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            // Quotes are replaced because results also land in attribute values, such as data-name
            // in downloads().
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string login()
{
    // The callback runs after postForm() has shown the answer's message. A code other than 0 ends
    // it there, so the refusal stays on screen; otherwise NativeLogin gets the typed email and
    // password, not the session.
    return page("登录",
                "<h3>登录</h3>\n"
                "<div>邮箱 <input id=\"email\" type=\"email\"></div>\n"
                "<div>密码 <input id=\"password\" type=\"password\"></div>\n"
                "<div><label><input id=\"auto\" type=\"checkbox\" checked> 自动登录</label></div>\n"
                "<button id=\"login\" onclick=\"doLogin()\">登录</button>\n<div id=\"msg\"></div>",
                std::string(postFormScript) + R"js(
function doLogin() {
  var email = value("email"), password = value("password");
  var auto = document.getElementById("auto").checked ? "on" : "";
  postForm("/login", {email: email, password: password}, function (j) {
    if (j.code !== 0) return;
    if (typeof NativeLogin === "function") NativeLogin(email, password, auto);
    else document.getElementById("msg").textContent = "登录成功 (不在 Sonaro 中)";
  });
})js");
}

std::string downloads(int kind, const std::vector<std::string>& names, const std::string& prefix,
                      const std::string& account)
{
    const std::string title = kind == 1 ? "在线音效" : "在线效果";
    std::string body = "<h3>" + title + "</h3>\n<div id=\"account\">" +
                        (account.empty() ? std::string("未登录")
                                           : "已登录: " + escape(account)) +
                        "</div>\n";
    // The name travels in data-name and is read back through dataset, so HTML escaping is enough:
    // the browser turns &quot; into a quote again before down() sees it.
    for (const auto& name : names)
        body += "<div class=\"item\">" + escape(name) +
                " <button onclick=\"down(this.dataset.name)\" data-name=\"" + escape(name) +
                "\">下载</button></div>\n";
    if (names.empty())
        body += "<div>暂无内容</div>\n";
    // Opens a new window: inside the program it goes to the system browser.
    body += "<div class=\"item\"><a id=\"forum\" href=\"/bbs\" target=\"_blank\">论坛</a></div>\n";
    body += "<div id=\"msg\"></div>";
    // For kind 1 the script calls NativeDownload("1", name, prefix), with the kind as text.
    return page(title, body,
                "var prefix = \"" + escape(prefix) + "\";\n"
                "function down(name) {\n"
                "  if (typeof NativeDownload === \"function\") NativeDownload(\"" +
                    std::to_string(kind) + "\", name, prefix);\n"
                "  else document.getElementById(\"msg\").textContent = \"请在 Sonaro 中下载\";\n"
                "}");
}

std::string userRegister()
{
    // The onclick attribute stands in double quotes, so the script inside it uses single ones. No
    // callback is passed: showing the message is all that follows.
    return page("注册账号",
                "<h3>注册账号</h3>\n"
                "<div>邮箱 <input id=\"email\" type=\"email\"></div>\n"
                "<div>密码 <input id=\"password\" type=\"password\"></div>\n"
                "<button onclick=\"postForm('/user-register', {email: value('email'), "
                "password: value('password')})\">注册</button>\n<div id=\"msg\"></div>",
                postFormScript);
}

std::string userInfo(const std::string& account)
{
    // The balance is fixed text; no stored amount is read.
    return page("用户资料", account.empty()
                                ? std::string("<h3>用户资料</h3>\n<div>未登录</div>")
                                : "<h3>用户资料</h3>\n<div>邮箱: " + escape(account) +
                                      "</div>\n<div>余额: 0</div>");
}

std::string recharge(const std::string& account)
{
    return page("充值", "<h3>充值</h3>\n<div>" +
                            (account.empty() ? std::string("请先登录")
                                               : escape(account) + ": 参考服务不收费") +
                            "</div>");
}

std::string modifyPassword()
{
    // The form has no email field: the server takes the account from the session cookie, which
    // postForm() sends along.
    return page("修改密码",
                "<h3>修改密码</h3>\n"
                "<div>旧密码 <input id=\"old\" type=\"password\"></div>\n"
                "<div>新密码 <input id=\"new\" type=\"password\"></div>\n"
                "<button onclick=\"postForm('/modify-password', {oldPassword: value('old'), "
                "newPassword: value('new')})\">修改</button>\n<div id=\"msg\"></div>",
                postFormScript);
}

std::string retrievePassword()
{
    return page("找回密码", "<h3>找回密码</h3>\n<div>参考服务不发邮件: "
                            "请用 sonaro-service 的 --demo-password 重设演示账号.</div>");
}

std::string forum()
{
    // This link leads back to the sound downloads, in a new window like the forum link there.
    return page("论坛", "<h3>Sonaro 论坛</h3>\n<div class=\"item\">欢迎使用 Sonaro 音效平台.</div>\n"
                        "<div class=\"item\">新的音效和效果在<a id=\"shop\" href=\"/down-sound\" "
                        "target=\"_blank\">下载页面</a>.</div>");
}
} // namespace ServicePages
