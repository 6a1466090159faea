#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "net/request_environment.h"
#include "net/request_verb.h"

namespace qingsun {

// Everything a caller may pass besides the address. An omitted member takes the default
// written beside it; supplying a member, even with an empty value, is seen by the routine.
struct WinHttpOptions {
    std::optional<HttpMethod> method;        // default GET
    std::optional<std::string> body;         // sent as its bytes
    std::optional<std::string> cookies;      // sent; merged with the response's (see result)
    std::optional<std::string> headers;      // extra lines joined by "\r\n", no final "\r\n"
    std::optional<bool> noRedirect;          // default false: redirects are followed
    std::optional<std::string> user;         // Basic credentials for the server (both needed)
    std::optional<std::string> password;
    std::optional<std::string> proxy;        // "host:port"; default a direct connection
    std::optional<std::string> proxyUser;    // Basic credentials for the proxy (both needed)
    std::optional<std::string> proxyPassword;
    std::optional<int> timeoutSeconds;       // 1 or more: each time-out; default 30 s
    std::optional<bool> autoMergeCookies;    // default true
    // The whole exchange; default a minute, or longer when the time-outs add up to more.
    std::optional<std::chrono::milliseconds> deadline;
};

struct WinHttpResult {
    // The body as text: cut at its first zero byte, and turned into UTF-8 from the character
    // set a meta tag in its first 1024 bytes declares; without such a tag the bytes as sent.
    // Empty on failure.
    std::string text;
    // A numbered failure message ("711 发送请求失败!"), or the status part of the response's
    // status line ("200 OK", "404 Not Found").
    std::string statusText;
    std::string responseHeaders;  // the response head, every Set-Cookie spelt so
    std::string responseCookies;  // the response's cookies, merged when merging applied
    std::string location;         // the last Location header of the response
    std::string responseBytes;    // the body exactly as received
    // The caller's cookie text after the call: the merged text when cookies were supplied and
    // merging applied, the supplied text otherwise, empty when none was supplied.
    std::string cookies;
};

// One request with the header defaults of a desktop browser, 30-second time-outs and
// certificates checked. The outputs other than statusText are written only once a response
// head has arrived.
WinHttpResult fetchUrlWinHttp(std::string_view url, const WinHttpOptions& options = {},
                              const RequestEnvironment& environment = {});

// The numbered message of a failure code (700 to 713); empty for a code without one.
std::string winHttpFailureMessage(int code);

}  // namespace qingsun
