#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/json_document.h"
#include "ui/context.h"

namespace qingsun {

// The header text of every call to the reputation service's JSON endpoints: nine lines, each
// ended by CR LF, as the service's own pages send them. It holds Accept, Referer,
// Accept-Language, User-Agent and Content-Type, so the request routine adds none of its own.
std::string serviceRequestHeaders(std::string_view host);

// Loads a page of the service (`path`, e.g. "/credit2") into the hidden browser, lets it run for
// three seconds and reads the cookie text its scripts see; "" when it did not load. With no
// service configured nothing is loaded. nullopt when the user stopped the wait (Esc, closing).
std::optional<std::string> readServiceCookie(AppContext& context, std::string_view path);

// What one call to a JSON endpoint came to.
struct ServiceReply {
    // The answer with its escapes resolved, when the service answered with a success.
    std::optional<std::string> text;
    // Otherwise what the user is told: "没有配置信誉服务" or "查询失败：" and the reason.
    std::string problem;
};

inline constexpr std::string_view kServiceNotConfigured = "没有配置信誉服务";
inline constexpr std::string_view kLookupRunning = "正在查询…";
inline constexpr std::string_view kLookupStopped = "查询已停止";

// POSTs `body` to a JSON endpoint of the service with the page's cookie (merged with what the
// answer sets) and the service's header text.
ServiceReply askService(AppContext& context, std::string_view path, std::string body, std::string& cookie);

// What the user is told about an answer that came back but holds none of the data asked for:
// the service's own "msg" (and "code") when it gave one, else that the answer is not the JSON
// the lookup reads.
std::string unexpectedAnswer(const JsonDocument& answer);

}  // namespace qingsun
