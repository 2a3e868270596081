/*
 * Runs sendServiceRequest against small HTTP servers on the local machine and compares the raw
 * requests they recorded, byte for byte, with the expected text. Each test first installs the
 * address its calls should use, because the service configuration is process-wide and would
 * otherwise still hold the address of an earlier test. The session cookie is shared in the same
 * way, so tests that send it set it themselves. The remaining tests feed back redirects, odd
 * statuses, broken bodies or silence and check the outcome reported.
 */
#include "cloud/ServiceRequest.h"

#include "cloud/ServiceConfig.h"
#include "cloud/SessionCookie.h"
#include "cloud/testing/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using sonaro::testing::LocalHttpServer;

namespace
{
/** The request a service call must put on the wire; Host and Accept are the
    HTTP client's own lines. */
std::string expectedRequest(const std::string& target, int port, const std::string& cookieLine,
                            const std::string& body)
{
    // The header order is part of the comparison. The cookie line is passed in complete with its
    // line end, so an empty string means no such header at all, and the length counts the bytes of
    // the encoded body.
    return "POST " + target + " HTTP/1.1\r\n" + "Host: 127.0.0.1:" + std::to_string(port) + "\r\n" +
           "Accept: */*\r\n" + "Content-Type: application/x-www-form-urlencoded\r\n" +
           "User-Agent: juce\r\n" + cookieLine + "Content-length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

LocalHttpServer::Responder always(std::string reply)
{
    // The reply is captured by copy, since the responder is called after this function has
    // returned; request text and request number are ignored.
    return [reply](const std::string&, int)
    {
        return reply;
    };
}

// Everything but the path keeps its default: no parameters, no cookie and the service base
// address.
ServiceRequest call(const juce::String& path)
{
    ServiceRequest request;
    request.path = path;
    return request;
}
} // namespace

TEST(ServiceRequest, LoginBeforeAnySessionSendsTheBareCookieLineAndEscapedForm)
{
    LocalHttpServer server(always(LocalHttpServer::answer(200, "ok")));
    ServiceConfig::install(ServiceConfig(server.address(), "forum"));
    // Empties the name and value that an earlier test may have left, which gives the bare
    // "Cookie:=" line.
    ASSERT_TRUE(SessionCookie::setSessionCookie("", ""));

    ServiceRequest request = call("/login");
    // Covers the encoding's special cases: the space becomes %20 rather than "+", a real "+"
    // becomes %2B, non-ASCII characters are escaped byte by byte as UTF-8, and an empty value
    // leaves just the name, "auto", without "=".
    request.parameters = {
        {"name", juce::CharPointer_UTF8("用户 1")}, {"pwd", "a+b/c=="}, {"auto", ""}};
    request.sendCookie = true;
    const auto response = sendServiceRequest(request);

    EXPECT_TRUE(response.succeeded());
    EXPECT_EQ(response.bodyText(), "ok");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0],
              expectedRequest("/login", server.port(), "Cookie:=\r\n",
                              "name=%E7%94%A8%E6%88%B7%201&pwd=a%2Bb%2Fc%3D%3D&auto"));
}

TEST(ServiceRequest, SessionCookieLineHasNoSpaceAfterTheColon)
{
    LocalHttpServer server(always(LocalHttpServer::answer(200, "")));
    ServiceConfig::install(ServiceConfig(server.address(), "forum"));
    ASSERT_TRUE(SessionCookie::setSessionCookie("beegosessionID", "5f2b9c"));

    ServiceRequest request = call("/heartbeat");
    request.sendCookie = true;
    EXPECT_TRUE(sendServiceRequest(request).succeeded());
    // The session is still stored here, so the missing cookie line in the second request shows
    // that sendCookie alone decides.
    ServiceRequest without = call("/heartbeat");
    EXPECT_TRUE(sendServiceRequest(without).succeeded());

    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0],
              expectedRequest("/heartbeat", server.port(), "Cookie:beegosessionID=5f2b9c\r\n", ""))
        << "a POST also without parameters";
    EXPECT_EQ(server.requests()[1], expectedRequest("/heartbeat", server.port(), "", ""));
}

TEST(ServiceRequest, AddressPrefixReplacesTheBaseAndAQueryStaysInTheAddress)
{
    LocalHttpServer server(always(LocalHttpServer::answer(200, "bytes")));
    // The base address differs from the server's, so the server gets the request only if the
    // prefix really replaces it.
    ServiceConfig::install(ServiceConfig("http://127.0.0.1:1", "forum"));

    ServiceRequest request = call("/content?id=7&k=a");
    request.addressPrefix = server.address() + "/shop";
    request.parameters = {{"x", "1"}};
    const auto response = sendServiceRequest(request);

    ASSERT_TRUE(response.succeeded());
    EXPECT_EQ(response.body, juce::MemoryBlock("bytes", 5));
    ASSERT_EQ(server.requests().size(), 1u);
    // The query stays in the request line and only "x=1" forms the body, giving a content length
    // of 3.
    EXPECT_EQ(server.requests()[0],
              expectedRequest("/shop/content?id=7&k=a", server.port(), "", "x=1"));
}

TEST(ServiceRequest, FollowsUpToFiveRedirectsAsTheSamePost)
{
    struct Case
    {
        int status;
        int redirects;
        bool succeeds;
        std::size_t requests;
    };
    // The request count is the first request plus at most five followed redirects. With 5
    // redirects the sixth request gets the 200; with 6 or 50 the sixth request gets another
    // redirect, which is returned as the answer.
    for (const Case& c : {Case{302, 0, true, 1}, Case{302, 5, true, 6}, Case{301, 3, true, 4},
                          Case{303, 2, true, 3}, Case{307, 1, true, 2}, Case{302, 6, false, 6},
                          Case{302, 50, false, 6}})
    {
        LocalHttpServer server(
            [c](const std::string&, int n)
            {
                // n counts requests from 0, so request 0 is sent on to /hop1 and request i arrives
                // at /hop followed by i. With 3 redirects, requests 0 to 2 are redirected and
                // request 3 gets "end".
                return n < c.redirects
                           ? LocalHttpServer::answer(
                                 c.status, "", "Location: /hop" + std::to_string(n + 1) + "\r\n")
                           : LocalHttpServer::answer(200, "end");
            });
        ServiceConfig::install(ServiceConfig(server.address(), "forum"));
        ASSERT_TRUE(SessionCookie::setSessionCookie("beegosessionID", "s"));
        ServiceRequest request = call("/start");
        request.parameters = {{"a", "b"}};
        request.sendCookie = true;
        const auto response = sendServiceRequest(request);

        SCOPED_TRACE(testing::Message() << c.status << " x" << c.redirects);
        EXPECT_EQ(response.succeeded(), c.succeeds);
        EXPECT_EQ(response.statusCode, c.succeeds ? 200 : c.status);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), c.requests);
        // Each hop must repeat the method, the cookie and the form body; only the target changes.
        for (std::size_t i = 0; i < requests.size(); ++i)
            EXPECT_EQ(requests[i],
                      expectedRequest(i == 0 ? "/start" : "/hop" + std::to_string(i), server.port(),
                                      "Cookie:beegosessionID=s\r\n", "a=b"));
    }
}

TEST(ServiceRequest, RedirectLoopsAndRelativeLocationsEndInOneAnswer)
{
    // "/same" resolves to the very address just requested, so the chain stops after one request
    // instead of using up its five hops.
    LocalHttpServer loop(always(LocalHttpServer::answer(302, "", "Location: /same\r\n")));
    ServiceConfig::install(ServiceConfig(loop.address(), "forum"));
    const auto looped = sendServiceRequest(call("/same"));
    EXPECT_FALSE(looped.succeeded());
    EXPECT_EQ(looped.statusCode, 302);
    EXPECT_EQ(loop.requests().size(), 1u) << "a redirect to the same address is the answer";

    LocalHttpServer relative(
        [](const std::string&, int n)
        {
            // A location without a leading slash replaces what follows the last slash of the
            // current path: /dir/first becomes /dir/next?q=1.
            return n == 0 ? LocalHttpServer::answer(302, "", "Location: next?q=1\r\n")
                          : LocalHttpServer::answer(200, "");
        });
    ServiceConfig::install(ServiceConfig(relative.address(), "forum"));
    EXPECT_TRUE(sendServiceRequest(call("/dir/first")).succeeded());
    ASSERT_EQ(relative.requests().size(), 2u);
    // 29 is the length of the expected request line including its line end, so the headers are
    // left out of the comparison.
    EXPECT_EQ(relative.requests()[1].substr(0, 29), "POST /dir/next?q=1 HTTP/1.1\r\n");
}

TEST(ServiceRequest, OnlyStatus200Succeeds)
{
    // Even 201 and 204 are no success. The 302 comes without a Location header, so there is
    // nothing to follow and it is returned as it is.
    for (int status : {201, 204, 302, 400, 404, 500, 503})
    {
        LocalHttpServer server(always(LocalHttpServer::answer(status, "body")));
        ServiceConfig::install(ServiceConfig(server.address(), "forum"));
        const auto response = sendServiceRequest(call("/x"));
        EXPECT_FALSE(response.succeeded()) << status;
        EXPECT_EQ(response.outcome, ServiceResponse::Outcome::complete) << status;
        EXPECT_EQ(response.statusCode, status);
    }
}

TEST(ServiceRequest, CutOffOrOversizedBodiesAreFailures)
{
    // Announces 100 bytes but delivers 10.
    LocalHttpServer cut(always("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b"));
    ServiceConfig::install(ServiceConfig(cut.address(), "forum"));
    const auto cutOff = sendServiceRequest(call("/x"));
    EXPECT_FALSE(cutOff.succeeded());
    EXPECT_EQ(cutOff.outcome, ServiceResponse::Outcome::badBody);

    // Chunk sizes are hexadecimal: the second chunk promises 0x40, that is 64 bytes, and 13
    // follow. There is no Content-Length here to compare the received size with.
    LocalHttpServer chunked(always("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                   "5\r\nhello\r\n40\r\nnot all of it"));
    ServiceConfig::install(ServiceConfig(chunked.address(), "forum"));
    EXPECT_EQ(sendServiceRequest(call("/x")).outcome, ServiceResponse::Outcome::badBody);

    LocalHttpServer huge(always(LocalHttpServer::answer(200, std::string(300000, 'x'))));
    ServiceConfig::install(ServiceConfig(huge.address(), "forum"));
    ServiceRequest limited = call("/x");
    // The announced length of 300000 is above this limit, so the body is refused before any of it
    // is read.
    limited.maxBodyBytes = 100000;
    EXPECT_EQ(sendServiceRequest(limited).outcome, ServiceResponse::Outcome::badBody);
    // A body of exactly the limit is accepted, because only a larger one is refused.
    limited.maxBodyBytes = 300000;
    LocalHttpServer exact(always(LocalHttpServer::answer(200, std::string(300000, 'x'))));
    ServiceConfig::install(ServiceConfig(exact.address(), "forum"));
    const auto whole = sendServiceRequest(limited);

    EXPECT_TRUE(whole.succeeded());
    EXPECT_EQ(whole.body.getSize(), 300000u);

    // Without a length the body ends when the connection closes, so the limit can only take effect
    // while reading, once the collected bytes would pass 100000.
    LocalHttpServer unannounced(
        always("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(200000, 'y')));
    ServiceConfig::install(ServiceConfig(unannounced.address(), "forum"));
    limited.maxBodyBytes = 100000;
    EXPECT_EQ(sendServiceRequest(limited).outcome, ServiceResponse::Outcome::badBody);
}

TEST(ServiceRequest, NoServerOrNoAnswerYieldsNothing)
{
    int closedPort;
    {
        LocalHttpServer gone(always(""));
        closedPort = gone.port();
    }
    ServiceConfig::install(ServiceConfig("http://127.0.0.1:" + juce::String(closedPort), "forum"));
    EXPECT_EQ(sendServiceRequest(call("/x")).outcome, ServiceResponse::Outcome::noResponse);

    LocalHttpServer silent(
        [](const std::string&, int)
        {
            // Holds the reply for 3 seconds, well past the 1 second time-out set below.
            std::this_thread::sleep_for(std::chrono::milliseconds(3000));
            return std::string();
        });
    ServiceConfig::install(ServiceConfig(silent.address(), "forum"));
    ServiceRequest request = call("/x");
    request.timeoutMs = 1000;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(sendServiceRequest(request).succeeded());
    // The bound lies just under the server's 3 seconds, so a call that waited for the server would
    // fail here, while a slow machine still has 1.9 seconds to spare.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2900))
        << "the time-out ends the wait, not the server";
}

TEST(ServiceRequest, BodyTextIsUtf8)
{
    // The reply carries the text as raw bytes without naming a character set, so decoding rests on
    // bodyText alone.
    LocalHttpServer server(always(LocalHttpServer::answer(200, "登录成功")));
    ServiceConfig::install(ServiceConfig(server.address(), "forum"));
    EXPECT_EQ(sendServiceRequest(call("/x")).bodyText(),
              juce::String(juce::CharPointer_UTF8("登录成功")));
}
