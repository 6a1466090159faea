/*
 * Wraps one socket, with server-side TLS on top when a context is given, behind read and write
 * calls that behave the same either way. It also offers two ways to end a connection for fault
 * tests: draining until the peer closes, or a TCP reset once queued bytes have gone out. The
 * destructor shuts TLS down in an orderly way unless resetAbruptly has already closed the socket
 * and set reset_. connectTo opens outgoing client sockets.
 */
#include "double/connection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace qingsun::fake {

Connection::Connection(int socket, SSL_CTX* tls) : socket_(socket) {
    const int on = 1;
    // Turns off Nagle's algorithm so small writes, such as partial bodies before a stall or reset,
    // leave at once instead of waiting to be merged.
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (tls) {
        ssl_ = SSL_new(tls);
        SSL_set_fd(ssl_, socket_);
    }
}

Connection::~Connection() {
    if (ssl_) {
        // After a reset the socket is already closed, so no close_notify is written.
        if (!reset_) SSL_shutdown(ssl_);
        SSL_free(ssl_);
    }
    if (socket_ >= 0) close(socket_);
}

bool Connection::handshake() {
    if (!ssl_) return true;
    return SSL_accept(ssl_) == 1;
}

bool Connection::resumed() const { return ssl_ && SSL_session_reused(ssl_) == 1; }

// TLS reads report a clean close_notify as 0 and any other failure as -1. Plain reads retry when a
// signal interrupts them.
long Connection::read(char* buffer, std::size_t size) {
    if (ssl_) {
        const int got = SSL_read(ssl_, buffer, static_cast<int>(size));
        if (got > 0) return got;
        const int error = SSL_get_error(ssl_, got);
        return error == SSL_ERROR_ZERO_RETURN ? 0 : -1;
    }
    while (true) {
        const ssize_t got = recv(socket_, buffer, size, 0);
        if (got < 0 && errno == EINTR) continue;
        return got;
    }
}

bool Connection::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        long sent;
        if (ssl_) {
            // SSL_write takes an int length, so at most 1 MiB goes per call and the loop sends the
            // rest.
            sent = SSL_write(ssl_, bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20)));
        } else {
            // MSG_NOSIGNAL makes writing to a closed peer return an error instead of raising
            // SIGPIPE.
            sent = send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) continue;
        }
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void Connection::waitForPeerClose(int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd watch{socket_, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Waits in slices of 1 to 200 ms so the deadline is checked often. A read of 0 or less
        // means the peer closed or failed.
        if (poll(&watch, 1, static_cast<int>(std::max<long>(1, std::min<long>(left.count(), 200)))) <= 0) continue;
        if (recv(socket_, buffer, sizeof buffer, 0) <= 0) return;  // raw bytes: TLS records are just drained
    }
}

void Connection::resetAbruptly() {
    resetAfterSent(socket_);
    reset_ = true;
    close(socket_);
    socket_ = -1;
}

void resetAfterSent(int socket) {
    // Polls the kernel's send-queue size every millisecond until it is empty, for at most 2
    // seconds; an ioctl error ends the wait early. Then linger on with a zero timeout makes the
    // next close send RST.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int unsent = 0;
    while (ioctl(socket, SIOCOUTQ, &unsent) == 0 && unsent > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const linger abort{1, 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

// Tries each resolved address in order and keeps the first that connects; -1 when lookup fails or
// none connects.
int connectTo(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    int socket = -1;
    for (addrinfo* address = found; address; address = address->ai_next) {
        socket = ::socket(address->ai_family, address->ai_socktype, address->ai_protocol);
        if (socket < 0) continue;
        if (connect(socket, address->ai_addr, address->ai_addrlen) == 0) break;
        close(socket);
        socket = -1;
    }
    freeaddrinfo(found);
    return socket;
}

}  // namespace qingsun::fake
