#include "net/fetch_inet.h"

#include "text/code_page.h"
#include "net/cookies.h"
#include "net/header_lines.h"
#include "net/http_exchange.h"
#include "net/request_url.h"
#include "net/request_verb.h"
#include "text/text_helpers.h"

namespace qingsun {

namespace {

constexpr std::chrono::seconds kConnectTimeout(10);
constexpr std::chrono::seconds kIdleTimeout(30);

// The caller's text with the defaults it lacks and the cookies. The agent is not part of the
// text: it goes out as a line of its own.
std::string completedHeaders(std::string text, std::string_view url, std::optional<HttpMethod> method,
                             const std::string& cookies) {
    text = withDefaultHeaders(std::move(text), url, method, AgentLine::Omit);
    if (!cookies.empty()) {
        // A cookie text that already reads "Cookie: ..." is a whole line of its own.
        text.append(cookies.find("Cookie:") == std::string::npos ? "\r\nCookie: " : "\r\n");
        text.append(cookies);
    }
    return text;
}

}  // namespace

InetResult fetchUrlInet(std::string_view url, const InetOptions& options, const RequestEnvironment& environment) {
    InetResult result;
    std::string cookies = options.cookies.value_or("");
    result.cookies = cookies;
    result.headers = options.headers.value_or("");
    result.bodyBytes = options.bodyBytes.value_or("");

    const std::string verb = requestVerb(options.method);
    // This routine connects by the lower-cased host, reads a bare "a.com/x" as http:// and
    // forgives a port it cannot read.
    const std::optional<RequestUrl> parts =
        parseRequestUrl(url, {.schemeLessIsHttp = true, .lowerCaseHost = true, .badPortIsDefault = true});
    if (!parts) return result;

    ExchangeRequest request;
    request.url = wireUrl(*parts);
    request.verb = verb;
    request.followRedirects = !options.noRedirect.value_or(false);
    request.proxy = options.proxy.value_or("");
    request.verifyCertificates = true;
    request.connectTimeout = kConnectTimeout;
    request.idleTimeout = kIdleTimeout;
    request.deadline = options.deadline;

    result.headers = completedHeaders(result.headers, url, options.method, cookies);
    bool callerAgent = false;
    for (std::string_view line : splitHeaderLines(result.headers)) {
        if (!isSendableHeaderLine(line)) continue;
        // The caller's own agent line, in any letter case, is the agent; no second one is sent.
        if (findText(line, "User-Agent:", 0, LetterCase::Ignore) == 0) callerAgent = true;
        request.headerLines.emplace_back(line);
    }
    if (!callerAgent) request.headerLines.push_back("User-Agent: " + std::string(kObjectAgent));

    if (verb != "GET") {
        if (result.bodyBytes.empty()) result.bodyBytes = utf8ToGbk(options.body.value_or(""));
        request.body = result.bodyBytes;
    }

    ExchangeResponse response = exchange(request, environment);
    const bool merge = options.cookies && options.autoMergeCookies.value_or(true);
    if (response.failure != ExchangeFailure::None) result.error = response.error.empty() ? "no answer" : response.error;
    if (response.failure == ExchangeFailure::Setup) return result;

    result.body = std::move(response.body);
    result.responseHeaders = normalizeSetCookieNames(response.headerBlock);
    result.responseCookies = cookiesFromHeaders(result.responseHeaders);
    if (merge) result.responseCookies = mergeCookies(cookies, result.responseCookies);
    result.cookies = cookies;
    return result;
}

}  // namespace qingsun
