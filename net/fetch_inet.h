#pragma once

#include <chrono>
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
    // The whole exchange; default a minute (see kDefaultDeadline).
    std::optional<std::chrono::milliseconds> deadline;
};

struct InetResult {
    std::string body;             // as received; short when the transfer broke off
    std::string responseHeaders;  // the response head, every Set-Cookie spelt so
    std::string responseCookies;  // the response's cookies, merged when merging applied
    std::string headers;          // the caller's header text with the default lines appended
    std::string cookies;          // the caller's cookie text after the call (as fetchUrlObject)
    std::string bodyBytes;        // the bytes sent as the body (none for GET)
    // Why no whole answer came (the line could not be opened, fell silent, broke off, ran past
    // its deadline, or the user gave up); empty when it came.
    std::string error;
};

// One request built from the address's lower-cased host, its port and its path as written (an
// address without a scheme is an http:// one; another scheme gives nothing), with an HTTP/1.1
// request line and certificates checked. Connecting may take 10 s and the line may fall silent
// for 30 s: a lookup service that takes the connection and never answers must not hold the
// window.
InetResult fetchUrlInet(std::string_view url, const InetOptions& options = {},
                        const RequestEnvironment& environment = {});

}  // namespace qingsun
