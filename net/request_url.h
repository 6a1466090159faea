#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qingsun {

// An http:// or https:// address split the way the request routines connect: by host and
// port, with the request target (path and query) that goes into the request line.
struct RequestUrl {
    bool secure = false;
    std::string host;    // as written; an IPv6 address keeps its brackets
    int port = 0;        // the explicit port, else 443 or 80
    std::string target;  // "/" when the address has no path; "?x" becomes "/?x"
};

// Empty when the scheme is neither http nor https (any letter case), the host is missing or
// the port is not a number from 1 to 65535. User information before '@' is dropped.
std::optional<RequestUrl> splitRequestUrl(std::string_view url);

// The target as it may stand in a request line: the fragment dropped, and spaces, control
// characters and bytes of 0x80 and above percent-escaped (so a UTF-8 path goes out as its
// escaped bytes); every other byte, '%' included, stays as written.
std::string escapeRequestTarget(std::string_view target);

// "https://host:port/target" with the target escaped, for handing to curl.
std::string wireUrl(bool secure, std::string_view host, int port, std::string_view target);

}  // namespace qingsun
