#pragma once

#include <functional>
#include <string>

#include <openssl/ssl.h>

#include "double/http_message.h"
#include "double/traffic_log.h"

namespace qingsun::fake {

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

// What one listening site is: its name in the log and its TLS context (null for plain HTTP).
struct SiteEndpoint {
    std::string name;
    int port = 0;
    SSL_CTX* tls = nullptr;
};

// Serves HTTP/1.1 on one accepted connection until the client closes it: every request is
// recorded exactly as it arrived, then answered by the handler or by the fault set for its path.
void serveHttpConnection(int socket, const std::string& peer, const SiteEndpoint& site, const HttpHandler& handler,
                         TrafficLog& log);

}  // namespace qingsun::fake
