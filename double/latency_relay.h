#pragma once

#include <chrono>

namespace qingsun::fake {

// Carries bytes both ways between an accepted client and the service's end of a loopback pair,
// holding every chunk it receives for `oneWay` before passing it on, so that each round trip on
// loopback costs twice that, the TCP and TLS handshakes included. An orderly close and a reset
// are passed on in their turn. Returns once both directions have ended; closes `client` and
// `relayEnd`.
void relayWithDelay(int client, int relayEnd, std::chrono::microseconds oneWay);

// A connected pair of TCP sockets on 127.0.0.1 (TCP rather than a socket pair, so that a reset
// by one end reaches the other as a reset). False when the system refuses.
bool loopbackPair(int& first, int& second);

}  // namespace qingsun::fake
