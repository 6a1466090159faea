/*
 * Sends one request with browser-like default headers and reports the outcome as numbered
 * messages. The checks run in order: curl must offer http (700), the address must parse (701), and
 * every header line must be sendable (710). Each of these failures returns only a message and the
 * caller's cookies. After exchange, failureCode turns the kind of failure into a code. A response
 * without a head is a failure; one with a head yields headers, cookies, the redirect location and
 * the body, whose text is decoded when it declares a charset.
 */
#include "net/fetch_winhttp.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>

#include "data/charset_decode.h"
#include "net/cookies.h"
#include "net/header_lines.h"
#include "net/http_exchange.h"
#include "net/request_url.h"
#include "net/request_verb.h"
#include "text/text_helpers.h"

namespace qingsun {

namespace {

// Used for both the connect bound and the silence bound when timeoutSeconds is omitted or below 1.
constexpr int kDefaultTimeoutMs = 30000;

// The presence of marker anywhere in the header text keeps line out; markerCase chooses how marker
// is searched.
struct DefaultHeader {
    std::string_view marker;
    std::string_view line;
    LetterCase markerCase;
};

// The lines a desktop browser of the marketplace's era sends; a caller's own line of the same
// name (found by the marker) keeps the default out.
constexpr DefaultHeader kUserAgent{"User-Agent: ",
                                   "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)",
                                   LetterCase::Ignore};
constexpr DefaultHeader kAccept{"Accept: ", "Accept: text/html, application/xhtml+xml, */*", LetterCase::Ignore};
constexpr DefaultHeader kAcceptEncoding{"Accept-Encoding: ", "Accept-Encoding: gbk, GB2312", LetterCase::Ignore};
constexpr DefaultHeader kAcceptLanguage{"Accept-Language: ", "Accept-Language: zh-cn", LetterCase::Ignore};
// Only this search is exact: a caller's "content-type:" line does not keep the default out.
constexpr DefaultHeader kContentType{"Content-Type:", "Content-Type: application/x-www-form-urlencoded",
                                     LetterCase::Exact};
constexpr DefaultHeader kCacheControl{"Cache-Control: ", "Cache-Control: no-cache", LetterCase::Ignore};

// The search covers the whole text, not only line starts, and the marker includes its trailing
// space: a caller line "Accept:x" does not match "Accept: ", so the default Accept line is still
// added.
void appendDefault(std::string& text, const DefaultHeader& header) {
    if (findText(text, header.marker, 0, header.markerCase) != std::string::npos) return;
    text.append(header.line);
    text.append("\r\n");
}

std::string requestHeaderText(const WinHttpOptions& options, const std::string& cookies) {
    std::string text = options.headers.value_or("");
    // The separator starts the first default on a line of its own; an empty caller text gets none,
    // so the text never begins with a blank line.
    if (!text.empty()) text.append("\r\n");
    appendDefault(text, kUserAgent);
    appendDefault(text, kAccept);
    appendDefault(text, kAcceptEncoding);
    appendDefault(text, kAcceptLanguage);
    // The form content type is a default only for an explicit POST; an omitted method adds none.
    if (options.method == HttpMethod::Post) appendDefault(text, kContentType);
    appendDefault(text, kCacheControl);
    // The cookie text goes out as a line only when the text so far holds no "Cookie: " in any
    // letter case.
    if (!cookies.empty() && findText(text, "Cookie: ", 0, LetterCase::Ignore) == std::string::npos) {
        text.append("Cookie: ");
        text.append(cookies);
        text.append("\r\n");
    }
    return text;
}

// Setup failures map by the step that failed. 702 is the fallback for an unlisted step and 712 for
// an unlisted kind of failure; a broken body and an oversized one both give 713.
int failureCode(const ExchangeResponse& response) {
    switch (response.failure) {
    case ExchangeFailure::None:
        return 0;
    case ExchangeFailure::Setup:
        switch (response.failedSetup) {
        case ExchangeSetup::Session: return 702;
        case ExchangeSetup::Connection: return 703;
        case ExchangeSetup::Request: return 704;
        case ExchangeSetup::Timeouts: return 705;
        case ExchangeSetup::Credentials: return 707;
        case ExchangeSetup::Redirects: return 709;
        case ExchangeSetup::Headers: return 710;
        }
        return 702;
    case ExchangeFailure::Send: return 711;
    case ExchangeFailure::NoResponse: return 712;
    case ExchangeFailure::BrokenBody:
    case ExchangeFailure::BodyTooLarge: return 713;
    }
    return 712;
}

// Asks curl at run time for its protocol list; no info or no list counts as no http.
bool httpSupported() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (!info || !info->protocols) return false;
    for (const char* const* protocol = info->protocols; *protocol; ++protocol)
        if (std::strcmp(*protocol, "http") == 0) return true;
    return false;
}

// A failure result carries only the message and the supplied cookie text, unmerged; status,
// headers and body stay empty.
WinHttpResult failed(int code, const WinHttpOptions& options) {
    WinHttpResult result;
    result.statusText = winHttpFailureMessage(code);
    result.cookies = options.cookies.value_or("");
    return result;
}

}  // namespace

// Any code not listed, 0 among them, gives an empty message.
std::string winHttpFailureMessage(int code) {
    switch (code) {
    case 700: return "700 当前系统不支持WinHttp服务!";
    case 701: return "701 解析URL地址失败!";
    case 702: return "702 创建WinHttp会话失败!";
    case 703: return "703 创建WinHttp连接失败!";
    case 704: return "704 创建WinHttp请求失败!";
    case 705: return "705 设置超时时间失败!";
    case 707: return "707 设置代理凭证失败!";
    case 708: return "708 禁止自动设置Cookies失败!";
    case 709: return "709 重定向设置失败!";
    case 710: return "710 设置协议头失败!";
    case 711: return "711 发送请求失败!";
    case 712: return "712 服务器未响应!";
    case 713: return "713 读取数据失败!";
    default: return {};
    }
}

WinHttpResult fetchUrlWinHttp(std::string_view url, const WinHttpOptions& options,
                              const RequestEnvironment& environment) {
    // The address is checked only after curl is known to speak http, so when both fail the result
    // is 700.
    if (!httpSupported()) return failed(700, options);
    const std::optional<RequestUrl> parts = parseRequestUrl(url);
    if (!parts) return failed(701, options);

    std::string cookies = options.cookies.value_or("");
    ExchangeRequest request;
    request.url = wireUrl(*parts);
    request.verb = requestVerb(options.method);
    request.body = options.body.value_or("");
    request.followRedirects = !options.noRedirect.value_or(false);
    const int timeoutSeconds = options.timeoutSeconds.value_or(0);
    // For example, 7 gives 7000 ms, and 0 or -1 gives 30000 ms; 1000LL keeps the product from
    // overflowing int.
    const std::chrono::milliseconds timeout(timeoutSeconds >= 1 ? timeoutSeconds * 1000LL : kDefaultTimeoutMs);
    request.connectTimeout = timeout;
    request.idleTimeout = timeout;
    request.deadline = options.deadline;
    request.user = options.user.value_or("");
    request.password = options.password.value_or("");
    request.proxy = options.proxy.value_or("");
    request.proxyUser = options.proxyUser.value_or("");
    request.proxyPassword = options.proxyPassword.value_or("");
    const std::string headerText = requestHeaderText(options, cookies);
    for (std::string_view line : splitHeaderLines(headerText)) {
        // One unsendable line abandons the whole request here, where fetchUrlObject only skips the
        // line.
        if (!isSendableHeaderLine(line)) return failed(710, options);
        request.headerLines.emplace_back(line);
    }

    ExchangeResponse response = exchange(request, environment);
    const int code = failureCode(response);
    // Without a head nothing else is usable: the failure's own code is reported, or 712 when the
    // exchange reports success yet brought no head.
    if (response.headerBlock.empty()) return failed(code ? code : 712, options);

    WinHttpResult result;
    // A body that broke off keeps its numbered message although the head could be read: the
    // status line alone would pass a cut page off as a whole one.
    result.statusText = code ? winHttpFailureMessage(code) : statusPart(response.headerBlock);
    result.responseHeaders = normalizeSetCookieNames(response.headerBlock);
    result.location = locationOf(result.responseHeaders);
    result.responseCookies = cookiesFromHeaders(result.responseHeaders);
    // Merging needs a supplied cookie text; without one, responseCookies stays the response's own
    // cookies and cookies stays empty.
    if (options.cookies && options.autoMergeCookies.value_or(true))
        result.responseCookies = mergeCookies(cookies, result.responseCookies);
    result.cookies = cookies;
    result.responseBytes = std::move(response.body);

    // responseBytes keeps every byte, but the text stops at the first NUL, so a binary body yields
    // only its leading part.
    std::string_view text(result.responseBytes);
    text = text.substr(0, text.find('\0'));
    result.text = std::string(text);
    // When the declared charset cannot be decoded, text stays the undecoded bytes.
    if (const std::string charset = declaredCharset(text); !charset.empty()) {
        if (std::optional<std::string> decoded = decodeToUtf8(text, charset)) result.text = std::move(*decoded);
    }
    return result;
}

}  // namespace qingsun
