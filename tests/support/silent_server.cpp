/*
 * Runs a loopback server on a port the system chooses, with one background thread. That thread
 * accepts connections and holds them open, and in trickle mode it sends each held connection one
 * byte per interval. The destructor stops the thread through done_, and the held sockets are
 * closed when the thread leaves its loop.
 */
#include "tests/support/silent_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>
#include <vector>

namespace qingsun::testing {

namespace {

using Clock = std::chrono::steady_clock;

// The head promises 1,000,000 bytes, so a client keeps waiting for a body that the trickle never
// finishes.
constexpr std::string_view kTrickleHead = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000000\r\n\r\n";

struct Held {
    int socket;
    Clock::time_point nextByte;
};

bool sendAll(int socket, std::string_view bytes) {
    // MSG_NOSIGNAL turns a peer that has closed into a failed send instead of a SIGPIPE that would
    // end the test process. The function returns true only when one call sends every byte.
    return ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

}  // namespace

SilentServer::SilentServer(Mode mode, std::chrono::milliseconds trickleInterval) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The address is zeroed, so port 0 makes the system choose a free port; getsockname then reads
    // back the chosen port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on loopback");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, mode, trickleInterval] {
        std::vector<Held> held;
        while (!done_) {
            pollfd ready{listener_, POLLIN, 0};
            // The 20 ms poll limits how long the loop takes to notice done_, and it sets the
            // granularity of the trickle timing.
            if (::poll(&ready, 1, 20) > 0) {
                int connection = ::accept(listener_, nullptr, nullptr);
                if (connection >= 0) {
                    if (mode == Mode::Trickle) sendAll(connection, kTrickleHead);
                    held.push_back({connection, Clock::now() + trickleInterval});
                    ++accepted_;
                }
            }
            if (mode != Mode::Trickle) continue;
            for (Held& connection : held) {
                if (Clock::now() < connection.nextByte) continue;
                if (sendAll(connection.socket, "x")) ++trickled_;
                // The next byte is scheduled from the previous schedule, not from now. With a
                // one-second interval, a connection accepted at t gets bytes near t+1, t+2 and so
                // on, even when a send fails.
                connection.nextByte += trickleInterval;
            }
        }
        for (const Held& connection : held) ::close(connection.socket);
    });
}

SilentServer::~SilentServer() {
    // The thread is joined before the listener is closed, because the thread polls and accepts on
    // that listener until it sees done_.
    done_ = true;
    thread_.join();
    ::close(listener_);
}

}  // namespace qingsun::testing
