#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "net/request_environment.h"

namespace qingsun {

// The one HTTP(S) exchange under the three request routines: they differ in their defaults,
// header sets and how they report, not in how bytes move. With a connection cache in the
// environment a call reuses a kept connection, TLS session and DNS answer; the bytes of the
// request stay the same either way. curl's cookie engine is never switched on.

inline constexpr std::size_t kBodyLimit = std::size_t{64} << 20;

// The longest address an exchange sends, counted as handed to curl (the target escaped). Servers
// refuse longer request lines anyway, so a longer one fails as Send before any connection.
inline constexpr std::size_t kAddressLimit = 8192;

// A marketplace page or answer comes in a few seconds; a minute leaves a slow but live server
// time to finish while a server that sends a byte now and then is given up.
inline constexpr std::chrono::milliseconds kDefaultDeadline = std::chrono::minutes(1);

struct ExchangeRequest {
    std::string url;   // absolute http:// or https:// address, its path as it goes on the wire;
                       // at most kAddressLimit bytes
    std::string verb = "GET";
    std::string body;  // sent for every verb but HEAD when not empty; always for POST
    // "Name: value" lines, sent in this order right after the request line (a "Host:" line
    // among them replaces curl's own). Lines are not checked here.
    std::vector<std::string> headerLines;
    std::vector<std::string> proxyHeaderLines;  // sent to the proxy only
    bool followRedirects = true;
    long maxRedirects = 10;  // followed at most; one more fails the exchange
    std::optional<std::chrono::milliseconds> connectTimeout;  // resolve, connect and handshake
    std::optional<std::chrono::milliseconds> idleTimeout;     // no byte sent or received this long
    // The whole exchange, redirects included, however steadily bytes trickle in. Unset: a
    // minute, or the connect and idle bounds together when they are longer.
    std::optional<std::chrono::milliseconds> deadline;
    std::string user, password;            // Basic credentials for the server, when both are set
    std::string proxy;                     // "host:port"; empty means a direct connection
    std::string proxyUser, proxyPassword;  // Basic credentials for the proxy, when both are set
    // false: the certificate of the address's own host and port goes unchecked. A redirect to
    // another https host or port is then refused before anything is sent there, since its
    // certificate would go unchecked too.
    bool verifyCertificates = true;
    bool http10 = false;  // an HTTP/1.0 request line instead of HTTP/1.1
    std::size_t bodyLimit = kBodyLimit;
};

// A setup step that failed before anything went on the wire.
enum class ExchangeSetup { Session, Connection, Request, Timeouts, Credentials, Redirects, Headers };

enum class ExchangeFailure {
    None,
    Setup,         // see failedSetup
    Send,          // resolution, connection, certificate or sending failed
    NoResponse,    // the request went out but no complete response head came back
    BrokenBody,    // the head arrived but the body broke off (reset, time-out, deadline)
    BodyTooLarge,  // the body passed bodyLimit; body holds its first bodyLimit bytes
};

struct ExchangeResponse {
    ExchangeFailure failure = ExchangeFailure::None;
    ExchangeSetup failedSetup = ExchangeSetup::Session;
    // Status line and header lines of the final response exactly as received, "\r\n" after
    // each and the empty line at the end; empty when no complete head arrived.
    std::string headerBlock;
    long status = 0;
    std::string body;
    std::string error;  // curl's own description of a failure, for logs and tests
};

// Runs one exchange. Throws WorkerStopped when the calling worker is told to stop before or
// during the transfer; everything else is reported in the response.
ExchangeResponse exchange(const ExchangeRequest& request, const RequestEnvironment& environment);

}  // namespace qingsun
