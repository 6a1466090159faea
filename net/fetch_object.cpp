/*
 * Builds one request from ObjectOptions, sends it through exchange and fills an ObjectResult.
 * Header lines are collected by name through setHeader: the cookie line goes in first, then the
 * caller's completed header text, so a caller's own Cookie line replaces the built one. Every
 * return passes through finish, which merges cookies when the caller supplied some and merging is
 * on, including after a failure.
 */
#include "net/fetch_object.h"

#include <algorithm>
#include <chrono>

#include "text/base64.h"
#include "text/code_page.h"
#include "net/cookies.h"
#include "net/header_lines.h"
#include "net/http_exchange.h"
#include "net/request_url.h"
#include "net/request_verb.h"
#include "text/text_helpers.h"

namespace qingsun {

namespace {

// Used when timeoutSeconds is below 1 and not -1: 0 (also the value when omitted) and -5 both give
// 15 s to connect and 15 s of silence.
constexpr int kDefaultTimeoutMs = 15000;
constexpr std::chrono::seconds kOwnConnectTimeout(60);
constexpr std::chrono::seconds kOwnIdleTimeout(30);

// Equal lengths plus a case-ignoring match at offset 0 means the whole texts match apart from
// letter case.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && findText(a, b, 0, LetterCase::Ignore) == 0;
}

// The name is the trimmed text before the first colon; a line without a colon is all name.
std::string_view nameOf(std::string_view line) { return trimSpaces(line.substr(0, line.find(':'))); }

// Headers are set by name: a later line of a name already set replaces its value in place.
void setHeader(std::vector<std::string>& lines, std::string_view line) {
    const std::string_view name = nameOf(line);
    for (std::string& existing : lines) {
        if (equalIgnoringCase(nameOf(existing), name)) {
            // The new line takes the slot of the first line of that name, so the order of lines
            // follows the first appearance of each name.
            existing = headerLineByName(line);
            return;
        }
    }
    lines.push_back(headerLineByName(line));
}

// Whether the environment lists this https address's host (letter case aside) and port.
bool isLenient(const RequestUrl& url, const RequestEnvironment& environment) {
    // A plain http address is never lenient, whatever the list holds.
    if (!url.secure) return false;
    return std::any_of(environment.lenientHosts.begin(), environment.lenientHosts.end(), [&](const std::string& entry) {
        // Each entry is read as if it were an https address, so it is written as a host with an
        // optional port; an entry that cannot be parsed matches nothing.
        const std::optional<RequestUrl> listed = parseRequestUrl("https://" + entry);
        return listed && listed->port == url.port && equalIgnoringCase(listed->host, url.host);
    });
}

}  // namespace

ObjectResult fetchUrlObject(std::string_view url, const ObjectOptions& options,
                            const RequestEnvironment& environment) {
    ObjectResult result;
    std::string cookies = options.cookies.value_or("");
    result.headers = withDefaultHeaders(options.headers.value_or(""), url, options.method, AgentLine::Add);
    result.cookies = cookies;
    const bool merge = options.cookies && options.autoMergeCookies.value_or(true);
    // Sets both cookie fields and returns a copy of result, so the merge runs on every return
    // path; after a failure it merges an empty text, which still passes the supplied cookies
    // through mergeCookies.
    auto finish = [&](std::string newCookies) {
        result.responseCookies = merge ? mergeCookies(cookies, newCookies) : newCookies;
        result.cookies = cookies;
        return result;
    };

    const std::optional<RequestUrl> parts = parseRequestUrl(url);
    if (!parts) {
        result.error = "the address cannot be requested";
        return finish({});
    }

    ExchangeRequest request;
    request.url = wireUrl(*parts);
    request.verb = requestVerb(options.method);
    const std::string& bodyBytes = options.bodyBytes.value_or(std::string());
    // A non-empty bodyBytes wins; an empty or omitted one falls back to body.
    request.body = bodyBytes.empty() ? options.body.value_or("") : bodyBytes;
    request.followRedirects = !options.noRedirect.value_or(false);
    request.verifyCertificates = !isLenient(*parts, environment);
    const int timeoutSeconds = options.timeoutSeconds.value_or(0);
    if (timeoutSeconds == -1) {
        // The request object's own bounds when nobody sets them.
        request.connectTimeout = kOwnConnectTimeout;
        request.idleTimeout = kOwnIdleTimeout;
    } else {
        // 1000LL keeps the product in 64 bits; for example, 20 gives 20000 ms for both bounds.
        const std::chrono::milliseconds timeout(timeoutSeconds >= 1 ? timeoutSeconds * 1000LL : kDefaultTimeoutMs);
        request.connectTimeout = timeout;
        request.idleTimeout = timeout;
    }
    request.deadline = options.deadline;
    request.proxy = options.proxy.value_or("");
    const std::string proxyUser = options.proxyUser.value_or("");
    // Credentials go out only when both a proxy and a user are given and the mode is 1 or omitted;
    // user and password are converted to GBK before Base64.
    if (!request.proxy.empty() && !proxyUser.empty() && options.proxyAuthMode.value_or(1) == 1) {
        // Meant for the proxy, so it goes to the proxy alone, never through a tunnel to the server.
        const std::string credentials = utf8ToGbk(proxyUser + ":" + options.proxyPassword.value_or(""));
        request.proxyHeaderLines.push_back("Proxy-Authorization: Basic " + base64Encode(credentials));
    }
    // The cookie line is set before the caller's lines, so a Cookie line from the caller in any
    // letter case replaces it; a cookie text that is not sendable as a header line is left out.
    if (const std::string cookieLine = "Cookie: " + cookies; !cookies.empty() && isSendableHeaderLine(cookieLine))
        setHeader(request.headerLines, cookieLine);
    for (std::string_view line : splitHeaderLines(result.headers))
        if (isSendableHeaderLine(line)) setHeader(request.headerLines, line);

    ExchangeResponse response = exchange(request, environment);
    // Any failure leaves body, status and response headers empty, even when part of an answer
    // arrived.
    if (response.failure != ExchangeFailure::None) {
        result.error = response.error.empty() ? "no answer" : response.error;
        return finish({});
    }

    result.body = std::move(response.body);
    // The status line is cut off: the headers start after the first CRLF, and a block without one
    // gives no headers.
    const std::size_t firstLineEnd = response.headerBlock.find("\r\n");
    result.responseHeaders = normalizeSetCookieNames(
        firstLineEnd == std::string::npos ? std::string_view() : std::string_view(response.headerBlock).substr(firstLineEnd + 2));
    result.status = static_cast<int>(response.status);
    // Cookies are read from the normalised headers, so a Set-Cookie of any letter case counts.
    return finish(cookiesFromHeaders(result.responseHeaders));
}

}  // namespace qingsun
