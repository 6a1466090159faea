#include "net/request_url.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>

namespace qingsun {

namespace {

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// Upper-case hex digits indexed by a four-bit value, shared by both escaping loops.
constexpr char kHex[] = "0123456789ABCDEF";

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isSchemeByte(char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

// The ':' after a scheme, or npos when the text does not begin with one. As curl guesses, a
// name is a scheme only when ":/" follows it, so "a.com:8080/x" is a host with a port.
std::size_t schemeColon(std::string_view url) {
    if (url.empty() || !isLetter(url.front())) return std::string_view::npos;
    std::size_t at = 1;
    while (at < url.size() && isSchemeByte(url[at])) ++at;
    if (at + 1 < url.size() && url[at] == ':' && url[at + 1] == '/') return at;
    return std::string_view::npos;
}

std::string withControlsEscaped(std::string_view url) {
    std::string escaped;
    escaped.reserve(url.size());
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // Only C0 controls and DEL are escaped here, so a trailing line break becomes "%0A";
        // spaces and bytes of 0x80 and above pass on to curl and to escapeRequestTarget.
        if (byte < 0x20 || byte == 0x7F) {
            escaped.push_back('%');
            escaped.push_back(kHex[byte >> 4]);
            escaped.push_back(kHex[byte & 0x0F]);
        } else {
            escaped.push_back(c);
        }
    }
    return escaped;
}

// The address with the port cut from its authority ("http://a.com:x/p" gives
// "http://a.com/p"); only called on an address that has "://".
std::string withoutPort(std::string url) {
    const std::size_t begin = url.find("://") + 3;
    std::size_t end = url.find_first_of("/?#", begin);
    if (end == std::string::npos) end = url.size();
    const std::string_view authority = std::string_view(url).substr(begin, end - begin);
    std::size_t hostBegin = authority.rfind('@');
    hostBegin = hostBegin == std::string_view::npos ? 0 : hostBegin + 1;
    if (const std::size_t bracket = authority.rfind(']'); bracket != std::string_view::npos && bracket > hostBegin)
        hostBegin = bracket;
    const std::size_t colon = authority.find(':', hostBegin);
    // Everything from the colon to the end of the authority goes, so an empty port in "a.com:"
    // loses its colon as well.
    if (colon != std::string_view::npos) url.erase(begin + colon, end - begin - colon);
    return url;
}

// Empty when curl reports the part missing or fails; curl's copy is freed once it has been copied
// into the result.
std::optional<std::string> urlPart(CURLU* handle, CURLUPart part, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(handle, part, &value, flags) != CURLUE_OK || !value) return std::nullopt;
    std::string text(value);
    curl_free(value);
    return text;
}

// The whole text must be the number, so "", "80x", "0" and "65536" all give nothing.
std::optional<int> portNumber(std::string_view text) {
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) return std::nullopt;
    return port;
}

}  // namespace

std::optional<RequestUrl> parseRequestUrl(std::string_view url, const UrlRules& rules) {
    std::string text = withControlsEscaped(url);
    const std::size_t colon = schemeColon(text);
    if (colon == std::string::npos) {
        if (!rules.schemeLessIsHttp) return std::nullopt;
        text.insert(0, "http://");
    } else if (text.compare(colon, 3, "://") != 0 || (text.size() > colon + 3 && text[colon + 3] == '/')) {
        // curl would take "http:/a.com" and "https:///a.com" for a.com; the empty host of a
        // feature whose host is not configured must not turn into a host name.
        return std::nullopt;
    }

    UrlHandle handle(curl_url(), curl_url_cleanup);
    if (!handle) return std::nullopt;
    // The path goes out as written: no "/../" resolved, a space left for escaping later.
    const unsigned flags = CURLU_PATH_AS_IS | CURLU_ALLOW_SPACE;
    CURLUcode code = curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), flags);
    if (code == CURLUE_BAD_PORT_NUMBER && rules.badPortIsDefault)
        code = curl_url_set(handle.get(), CURLUPART_URL, withoutPort(std::move(text)).c_str(), flags);
    if (code != CURLUE_OK) return std::nullopt;

    RequestUrl parts;
    const std::optional<std::string> scheme = urlPart(handle.get(), CURLUPART_SCHEME);  // lower case
    // An absent scheme compares unequal to both names, so it is refused too.
    if (scheme != "http" && scheme != "https") return std::nullopt;
    parts.secure = scheme == "https";

    std::optional<std::string> host = urlPart(handle.get(), CURLUPART_HOST);
    if (!host || host->empty()) return std::nullopt;
    // Only ASCII letters are lowered; bytes above 0x7F stay as written.
    if (rules.lowerCaseHost)
        for (char& c : *host)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    parts.host = std::move(*host);

    // curl takes port 0; no routine can connect there.
    const std::optional<int> port = portNumber(urlPart(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT).value_or(""));
    // CURLU_DEFAULT_PORT makes curl give the scheme's default when none is written, so nothing
    // here means a port curl took but outside 1 to 65535; with badPortIsDefault it falls back to
    // 443 or 80.
    if (!port && !rules.badPortIsDefault) return std::nullopt;
    parts.port = port.value_or(parts.secure ? 443 : 80);

    parts.target = urlPart(handle.get(), CURLUPART_PATH).value_or("/");
    if (parts.target.empty() || parts.target.front() != '/') parts.target.insert(parts.target.begin(), '/');
    // curl gives the query without its '?'; the fragment is never read, so it never reaches the
    // target.
    if (const std::optional<std::string> query = urlPart(handle.get(), CURLUPART_QUERY)) {
        parts.target.push_back('?');
        parts.target.append(*query);
    }
    return parts;
}

std::string escapeRequestTarget(std::string_view target) {
    if (const std::size_t hash = target.find('#'); hash != std::string_view::npos) target = target.substr(0, hash);
    std::string escaped;
    escaped.reserve(target.size());
    for (const char c : target) {
        const auto byte = static_cast<unsigned char>(c);
        // Unlike withControlsEscaped, space and bytes of 0x80 and above are escaped as well: "/a
        // b" gives "/a%20b", and a UTF-8 "é" gives "%C3%A9".
        if (byte <= 0x20 || byte >= 0x7F) {
            escaped.push_back('%');
            escaped.push_back(kHex[byte >> 4]);
            escaped.push_back(kHex[byte & 0x0F]);
        } else {
            escaped.push_back(c);
        }
    }
    if (escaped.empty() || escaped.front() != '/') escaped.insert(escaped.begin(), '/');
    return escaped;
}

std::string wireUrl(const RequestUrl& url) {
    std::string wire = url.secure ? "https://" : "http://";
    wire.append(url.host);
    wire.push_back(':');
    wire.append(std::to_string(url.port));
    wire.append(escapeRequestTarget(url.target));
    return wire;
}

}  // namespace qingsun
