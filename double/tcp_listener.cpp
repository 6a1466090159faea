/*
 * Opens a listening TCP socket on an IPv4 or IPv6 literal and hands each accepted connection, with
 * the peer's address as text, to a callback on a detached thread. open reports failure through the
 * error string and a null result; serve runs the accept loop, optionally putting a delaying relay
 * in front of the callback.
 */
#include "double/tcp_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "double/latency_relay.h"

namespace qingsun::fake {

std::unique_ptr<TcpListener> TcpListener::open(const std::string& address, int port, std::string& error) {
    sockaddr_storage storage{};
    socklen_t length = 0;
    int family = AF_INET;
    // A colon marks an IPv6 literal such as ::1; anything else is read as IPv4.
    if (address.find(':') != std::string::npos) {
        family = AF_INET6;
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr);
        length = sizeof(sockaddr_in6);
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, address.c_str(), &v4->sin_addr);
        length = sizeof(sockaddr_in);
    }
    const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // SO_REUSEADDR lets a restarted double bind its fixed ports again while old connections still
    // linger.
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&storage), length) != 0 || listen(socket, 128) != 0) {
        error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        if (socket >= 0) close(socket);
        return nullptr;
    }
    // Reads back the port the system bound, which differs from the requested one only when port 0
    // asked for any free port.
    getsockname(socket, reinterpret_cast<sockaddr*>(&storage), &length);
    const int bound = family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port)
                                         : ntohs(reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    return std::unique_ptr<TcpListener>(new TcpListener(socket, address, bound));
}

TcpListener::~TcpListener() { close(socket_); }

namespace {

// The service runs on the far end of a loopback pair while this thread relays with the delay;
// it is joined once both have ended.
void serveDelayed(const TcpListener::OnConnection& onConnection, int client, const std::string& peer,
                  std::chrono::milliseconds latency) {
    // Without a loopback pair the client is closed at once and never reaches the callback.
    int relayEnd = -1, serviceEnd = -1;
    if (!loopbackPair(relayEnd, serviceEnd)) {
        close(client);
        return;
    }
    std::jthread service(onConnection, serviceEnd, peer);
    // Half the latency each way: 100 ms gives 50000 µs per direction. When the relay returns, the
    // jthread's destructor waits for the service to finish.
    relayWithDelay(client, relayEnd, std::chrono::duration_cast<std::chrono::microseconds>(latency) / 2);
}

}  // namespace

void TcpListener::serve(OnConnection onConnection, std::chrono::milliseconds latency) {
    std::thread([this, onConnection = std::move(onConnection), latency] {
        while (true) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            const int client = accept4(socket_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
            if (client < 0) {
                // Interrupted calls, connections aborted before acceptance and a full descriptor
                // table are passed over; any other error ends the accept loop for good.
                if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE) continue;
                return;
            }
            char text[INET6_ADDRSTRLEN] = "";
            if (peer.ss_family == AF_INET6)
                inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr, text, sizeof text);
            else
                inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&peer)->sin_addr, text, sizeof text);
            // The callback owns the accepted socket from here on.
            if (latency.count() > 0)
                std::thread(serveDelayed, onConnection, client, std::string(text), latency).detach();
            else
                std::thread(onConnection, client, std::string(text)).detach();
        }
    }).detach();
}

}  // namespace qingsun::fake
