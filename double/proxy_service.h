#pragma once

#include <string>

#include "double/traffic_log.h"

namespace qingsun::fake {

// The credentials the double's proxy asks for (Basic).
inline constexpr const char* kProxyUser = "proxy-user";
inline constexpr const char* kProxyPassword = "proxy-pass";

// A forward proxy on one accepted connection: CONNECT tunnels and absolute-form requests, to
// loopback targets only, after Basic authentication. Each request to the proxy is recorded
// under the site "proxy"; a wrong or missing Proxy-Authorization gets 407.
void serveProxyConnection(int socket, const std::string& peer, int port, TrafficLog& log);

}  // namespace qingsun::fake
