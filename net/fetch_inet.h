#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/request_environment.h"
#include "net/request_verb.h"

namespace qingsun {

// Everything a caller may pass besides the address; an omitted member takes the default
// written beside it, and supplying one, even empty, is seen by the routine.
struct InetOptions {
    std::optional<HttpMethod> method;      // default GET
    std::optional<std::string> body;       // sent (as GBK bytes) when bodyBytes is empty
    std::optional<std::string> cookies;    // sent as a Cookie line; merged (see result)
    std::optional<std::string> headers;    // extra lines joined by "\r\n"; completed (see result)
    std::optional<bool> noRedirect;        // default false
    std::optional<std::string> bodyBytes;  // when not empty, sent instead of body
    std::optional<std::string> proxy;      // "host:port"; default a direct connection
    std::optional<bool> autoMergeCookies;  // default true
};

struct InetResult {
    std::string body;             // as received; short when the transfer broke off
    std::string responseHeaders;  // the response head, every Set-Cookie spelt so
    std::string responseCookies;  // the response's cookies, merged when merging applied
    std::string headers;          // the caller's header text with the default lines appended
    std::string cookies;          // the caller's cookie text after the call (as fetchUrlObject)
    std::string bodyBytes;        // the bytes sent as the body (none for GET)
};

// One request built from the address's lower-cased host, its port and its path as written (an
// address without a scheme is an http:// one; another scheme gives nothing), with an HTTP/1.1
// request line, certificates checked, and no time-outs of its own.
InetResult fetchUrlInet(std::string_view url, const InetOptions& options = {},
                        const RequestEnvironment& environment = {});

}  // namespace qingsun
