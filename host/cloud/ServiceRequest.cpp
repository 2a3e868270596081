#include "cloud/ServiceRequest.h"

#include "cloud/ServiceConfig.h"
#include "cloud/SessionCookie.h"

namespace
{
constexpr int maxRedirects = 5;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307;
}

/** The address a Location header leads to from address. */
juce::String resolve(const juce::String& address, const juce::String& location)
{
    if (location.startsWithIgnoreCase("http://") || location.startsWithIgnoreCase("https://"))
        return location;
    const int schemeEnd = address.indexOf("://");
    const int pathStart = schemeEnd < 0 ? -1 : address.indexOfChar(schemeEnd + 3, '/');
    const juce::String origin = pathStart < 0 ? address : address.substring(0, pathStart);
    if (location.startsWithChar('/'))
        return origin + location;
    const juce::String path = pathStart < 0 ? juce::String("/") : address.substring(pathStart);
    return origin + path.upToLastOccurrenceOf("/", true, false) + location;
}

juce::String requestHeaders(bool sendCookie)
{
    // "Expect:" keeps curl from announcing large bodies with "100-continue",
    // which the service's own client never sends.
    juce::String headers = "Content-Type: application/x-www-form-urlencoded\r\n"
                           "User-Agent: juce\r\n"
                           "Expect:\r\n";
    if (sendCookie)
    {
        const auto cookie = SessionCookie::get();
        headers << "Cookie:" << cookie.name << "=" << cookie.value << "\r\n";
    }
    return headers;
}

/** Reads the whole body; false when it is cut off, fails or grows past the limit. */
bool readBody(juce::WebInputStream& stream, std::size_t limit, juce::MemoryBlock& body)
{
    const auto announced = stream.getTotalLength();
    if (announced > 0 && juce::uint64(announced) > limit)
        return false;
    char buffer[65536];
    while (!stream.isExhausted())
    {
        const int n = stream.read(buffer, int(sizeof buffer));
        if (n <= 0)
            break;
        if (body.getSize() + std::size_t(n) > limit)
            return false;
        body.append(buffer, std::size_t(n));
    }
    if (stream.isError())
        return false;
    return announced < 0 || juce::int64(body.getSize()) == announced;
}
} // namespace

ServiceResponse sendServiceRequest(const ServiceRequest& request)
{
    const auto& prefix = request.addressPrefix.isNotEmpty()
                             ? request.addressPrefix
                             : ServiceConfig::get().serviceBaseAddress();
    juce::String address = prefix + request.path;
    const juce::String body = FormEncoding::encode(request.parameters);
    const juce::String headers = requestHeaders(request.sendCookie);

    ServiceResponse response;
    for (int hop = 0;; ++hop)
    {
        // createWithoutParsing keeps a query in the address where it is: a
        // parsed one would be moved into the body in front of the form.
        // An empty body is still a POST (usePost); JUCE would copy an empty
        // post-data block by memcpy from a null pointer, so none is given.
        auto url = juce::URL::createWithoutParsing(address);
        if (body.isNotEmpty())
            url = url.withPOSTData(body);
        juce::WebInputStream stream(url, true);
        stream.withExtraHeaders(headers)
            .withConnectionTimeout(request.timeoutMs)
            .withNumRedirectsToFollow(0);
        if (!stream.connect(nullptr) || stream.getStatusCode() <= 0)
            return ServiceResponse{};

        response.outcome = ServiceResponse::Outcome::complete;
        response.statusCode = stream.getStatusCode();
        response.headers = stream.getResponseHeaders();
        if (isRedirect(response.statusCode) && hop < maxRedirects)
        {
            const auto next = resolve(address, response.headers["Location"]);
            if (response.headers["Location"].isNotEmpty() && next != address)
            {
                address = next;
                continue;
            }
        }
        if (response.statusCode == 200 && !readBody(stream, request.maxBodyBytes, response.body))
        {
            response.outcome = ServiceResponse::Outcome::badBody;
            response.body.reset();
        }
        return response;
    }
}
