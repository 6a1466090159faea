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
struct ObjectOptions {
    std::optional<HttpMethod> method;      // default GET
    std::optional<std::string> body;       // sent when bodyBytes is empty
    std::optional<std::string> cookies;    // sent as a Cookie header; merged (see result)
    std::optional<std::string> headers;    // extra lines joined by "\r\n"; completed (see result)
    std::optional<bool> noRedirect;        // default false
    std::optional<std::string> bodyBytes;  // when not empty, sent instead of body
    std::optional<std::string> proxy;      // "host:port"; default none
    std::optional<int> timeoutSeconds;     // -1 60 s to connect, 30 s silent; below 1 15 s; else n seconds
    std::optional<std::string> proxyUser;  // with proxy and proxyAuthMode 1: Basic at the proxy
    std::optional<std::string> proxyPassword;
    std::optional<int> proxyAuthMode;      // default 1; any other value sends no credentials
    std::optional<bool> autoMergeCookies;  // default true
    // The whole exchange; default a minute, or longer when the time-outs add up to more.
    std::optional<std::chrono::milliseconds> deadline;
};

struct ObjectResult {
    std::string body;             // exactly as received; empty on any failure
    std::string responseHeaders;  // header lines without the status line, Set-Cookie spelt so
    int status = 0;               // 0 when no response arrived
    std::string responseCookies;  // the response's cookies, merged when merging applied
    // The caller's header text with the default lines appended.
    std::string headers;
    // The caller's cookie text after the call: merged when supplied and merging applied (also
    // after a failure), the supplied text otherwise, empty when none was supplied.
    std::string cookies;
    // Why no answer came (an address that cannot be sent, a refused certificate, a dead or silent
    // server), in curl's words; empty when one came, whatever its status.
    std::string error;
};

// One request with a small browser-like header set and 15-second time-outs. Certificates are
// checked against the environment's trust store; only a host and port the environment lists
// as lenient is accepted with any certificate (and a redirect from it to another https host is
// refused). Failures, a bad certificate among them, show only as an empty body.
ObjectResult fetchUrlObject(std::string_view url, const ObjectOptions& options = {},
                            const RequestEnvironment& environment = {});

}  // namespace qingsun
