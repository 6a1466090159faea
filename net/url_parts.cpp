#include "net/url_parts.h"

#include <charconv>

#include "text/text_helpers.h"

namespace qingsun {
namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct Authority {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool secure = false;
};

// Where the authority of an address lies. It ends at the first '/', '?' or '#', so a query
// written straight after the host ("a.com?x=1") never becomes part of the host name.
Authority findAuthority(std::string_view url) {
    Authority authority;
    if (findText(url, "https://", 0, true) == 0) {
        authority.begin = 8;
        authority.secure = true;
    } else if (const std::size_t http = findText(url, "http://", 0, true); http != std::string_view::npos) {
        authority.begin = http + 7;
    }
    const std::size_t end = url.find_first_of("/?#", authority.begin);
    authority.end = end == std::string_view::npos ? url.size() : end;
    return authority;
}

}  // namespace

std::string urlHost(std::string_view url, bool keepPort) {
    const Authority authority = findAuthority(url);
    std::string host(url.substr(authority.begin, authority.end - authority.begin));
    for (char& c : host) c = lowerAscii(c);
    if (!keepPort) host = host.substr(0, host.find(':'));
    return host;
}

int urlPort(std::string_view url) {
    const std::string host = urlHost(url, true);
    const int fallback = findText(url, "https", 0, true) == 0 ? 443 : 80;
    const std::size_t colon = host.rfind(':');
    if (colon == std::string::npos) return fallback;
    // A port that is not a number from 1 to 65535 ("a.com:" or "a.com:x") leaves the default.
    int port = 0;
    const char* first = host.data() + colon + 1;
    const char* last = host.data() + host.size();
    const auto [end, error] = std::from_chars(first, last, port);
    if (error != std::errc() || end != last || port < 1 || port > 65535) return fallback;
    return port;
}

std::string urlPath(std::string_view url) {
    const Authority authority = findAuthority(url);
    std::string_view rest = url.substr(authority.end);
    // The fragment belongs to the reader, never to the request.
    rest = rest.substr(0, rest.find('#'));
    if (rest.starts_with('/')) return std::string(rest);
    return "/" + std::string(rest);
}

}  // namespace qingsun
