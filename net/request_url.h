#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qingsun {

// An http:// or https:// address split the way the request routines connect: by host and
// port, with the request target (path and query) that goes into the request line.
struct RequestUrl {
    bool secure = false;
    std::string host;    // an IPv6 address keeps its brackets
    int port = 0;        // the explicit port, else 443 or 80
    std::string target;  // path and query as written; "/" when there is no path ("?x" gives "/?x")

    bool operator==(const RequestUrl&) const = default;
};

// How one routine reads the addresses its callers give it. What every routine shares is not
// an option: the scheme is http or https in any letter case, a host is required, user
// information before '@' is dropped (credentials are options of their own) and the fragment
// never goes out.
struct UrlRules {
    // "a.com/x" and "a.com:8080" read as http:// addresses; otherwise a scheme is required.
    bool schemeLessIsHttp = false;
    // The host connects and goes into the Host line in lower case; otherwise as written.
    bool lowerCaseHost = false;
    // A port that is not a number from 1 to 65535 ("a.com:x") leaves the scheme's default;
    // otherwise such an address cannot be read.
    bool badPortIsDefault = false;
};

// Empty when the address cannot be read under the rules: another scheme, no host, a port out
// of range, or anything curl's URL parser refuses. Control characters are escaped first, so
// that a line break copied along with a link does not refuse it.
std::optional<RequestUrl> parseRequestUrl(std::string_view url, const UrlRules& rules = {});

// The target as it may stand in a request line: the fragment dropped, and spaces, control
// characters and bytes of 0x80 and above percent-escaped (so a UTF-8 path goes out as its
// escaped bytes); every other byte, '%' included, stays as written.
std::string escapeRequestTarget(std::string_view target);

// "https://host:port/target" with the target escaped, for handing to curl.
std::string wireUrl(const RequestUrl& url);

}  // namespace qingsun
