#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/request_verb.h"

namespace qingsun {

// The agent the object-style routines announce unless the caller names one.
inline constexpr std::string_view kObjectAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// The non-empty lines of a request header text, split at "\r\n".
std::vector<std::string_view> splitHeaderLines(std::string_view text);

// True for a line that can go on the wire as one header: a name before its first ':' and no
// line break or zero byte anywhere (a bare "\n" would start a header of its own).
bool isSendableHeaderLine(std::string_view line);

// "Name: value" with both parts trimmed of spaces, as a header set by name goes out.
std::string headerLineByName(std::string_view line);

// Whether the default agent goes into a header text or is left to be sent on its own.
enum class AgentLine { Omit, Add };

// A caller's header text with the browser-like defaults it lacks, in this order: Accept,
// Referer (the address itself), Accept-Language, the User-Agent when added, and the form
// Content-Type for a POST. Each goes in only when its name stands nowhere in the text (an exact
// search), so a caller's own line always wins.
std::string withDefaultHeaders(std::string text, std::string_view url, std::optional<HttpMethod> method,
                               AgentLine agent);

// The status part of a response head: the first line from its byte at offset 9 (0-based) on
// ("HTTP/1.1 200 OK" gives "200 OK").
std::string statusPart(std::string_view head);

// The value of the last "Location: " line of a head (the ten characters compared ignoring
// letter case); empty when there is none.
std::string locationOf(std::string_view head);

}  // namespace qingsun
