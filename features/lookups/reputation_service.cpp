/*
 * Reads a session cookie by loading a service page in the hidden browser, then posts to the
 * service's JSON endpoints with that cookie and browser-like headers. Each reply becomes either
 * unescaped text or a message for the user, and unexpectedAnswer words the replies that hold no
 * data. readServiceCookie is meant to run first, and askService writes the answer's cookies back
 * into the caller's string for the next call.
 */
#include "features/lookups/reputation_service.h"

#include "features/lookups/delay.h"
#include "features/lookups/unescape.h"
#include "net/fetch_object.h"
#include "settings/config.h"
#include "text/utf8.h"

namespace qingsun {

namespace {

constexpr ControlRef kBrowserBox = mainControl("超文本浏览框1");
constexpr std::string_view kFailed = "查询失败：";

}  // namespace

std::string serviceRequestHeaders(std::string_view host) {
    const std::string name(host);
    // The host name goes into Host, Origin and Referer, so each request looks as if it came from
    // the service's own pages.
    return "Host: " + name + "\r\n"
           "Connection: keep-alive\r\n"
           "Accept: application/json, text/javascript, */*; q=0.01\r\n"
           "Origin: https://" + name + "\r\n"
           "X-Requested-With: XMLHttpRequest\r\n"
           "User-Agent: Mozilla/5.0 (Windows NT 6.1; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
           "Chrome/67.0.3396.99 Safari/537.36\r\n"
           "Content-Type: application/x-www-form-urlencoded; charset=UTF-8\r\n"
           "Referer: https://" + name + "/credit2\r\n"
           "Accept-Language: zh-CN,zh;q=0.9\r\n";
}

std::optional<std::string> readServiceCookie(AppContext& context, std::string_view path) {
    const std::string& host = context.config.hosts.reputation;
    // An unconfigured service gives an empty cookie rather than nullopt, so only a stopped wait
    // returns nullopt.
    if (host.empty()) return std::string();
    context.controls.browserNavigate(kBrowserBox, "https://" + host + std::string(path));
    // The service's page sets part of its cookie from its own script, which needs the time to run.
    if (!delayWithEvents(context.controls, 3, 1)) return std::nullopt;
    return context.controls.browserDocumentProperty(kBrowserBox, "cookie");
}

ServiceReply askService(AppContext& context, std::string_view path, std::string body, std::string& cookie) {
    const std::string& host = context.config.hosts.reputation;
    if (host.empty()) return {std::nullopt, std::string(kServiceNotConfigured)};
    ObjectOptions options;
    options.method = HttpMethod::Post;
    options.body = std::move(body);
    options.cookies = cookie;
    options.headers = serviceRequestHeaders(host);
    ObjectResult answer = fetchUrlObject("https://" + host + std::string(path), options, context.network);
    // The cookie is written back before any status check, so even a refused or empty answer
    // updates the caller's cookie.
    cookie = std::move(answer.cookies);
    const std::string failed(kFailed);
    // Status 0 means no HTTP answer came back at all.
    if (answer.status == 0) return {std::nullopt, failed + "连接不上信誉服务 " + host};
    // The service turns a request away with a bare status (a missing page cookie gives 403).
    if (answer.status < 200 || answer.status > 299)
        return {std::nullopt, failed + "信誉服务拒绝了请求（HTTP " + std::to_string(answer.status) + "）"};
    if (answer.body.empty()) return {std::nullopt, failed + "信誉服务的回答是空的"};
    return {unescapeText(sanitizeUtf8(std::move(answer.body))), {}};
}

std::string unexpectedAnswer(const JsonDocument& answer) {
    const std::string message = answer.textAt("msg");
    const std::string code = answer.textAt("code");
    std::string text(kFailed);
    // With msg "未登录" and no code, the text reads "查询失败：信誉服务回答“未登录”".
    if (message.empty() && code.empty()) return text + "信誉服务的回答不是预期的数据";
    text += "信誉服务回答";
    if (!message.empty()) text += "“" + message + "”";
    if (!code.empty()) text += "（代码 " + code + "）";
    return text;
}

}  // namespace qingsun
