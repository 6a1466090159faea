/*
 * Relays a client socket to the other end of a loopback pair while holding back each direction by
 * a fixed time. Each Direction reads from one socket into a queue of timed chunks and writes them
 * to the other once due; an end of stream or a failed read is queued as a Close or Reset chunk
 * behind the data before it. relayWithDelay loops: it sends everything due, waits with ppoll for
 * input or the next due time, then queues what arrived. loopbackPair builds a connected TCP pair
 * on 127.0.0.1.
 */
#include "double/latency_relay.h"

#include "double/connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <optional>
#include <string>

namespace qingsun::fake {

namespace {

using Clock = std::chrono::steady_clock;

// Data, an orderly close (recv returned 0) or a reset (recv failed).
enum class Piece { Bytes, Close, Reset };

struct Chunk {
    Clock::time_point due;
    Piece piece = Piece::Bytes;
    std::string bytes;
};

struct Direction {
    Direction(int from, int to) : from(from), to(to) {}
    int from;
    int to;
    std::deque<Chunk> queue;
    bool reading = true;  // `from` has not ended yet
    bool ended = false;   // the end was passed on to `to`
    Clock::time_point latest;  // when the last chunk queued is due
};

// Retries on EINTR; MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of
// raising SIGPIPE.
bool sendAll(int socket, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}


}  // namespace

// Binds to port 0 on loopback so the system picks the port, reads it back with getsockname,
// connects and accepts; a backlog of 1 covers the single connection. The listener is closed either
// way, and on failure both ends are closed and set to -1.
bool loopbackPair(int& first, int& second) {
    first = second = -1;
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bool ok = bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(listener, 1) == 0 &&
              getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (ok) {
        first = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ok = first >= 0 && connect(first, reinterpret_cast<sockaddr*>(&address), length) == 0;
    }
    if (ok) {
        second = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        ok = second >= 0;
    }
    close(listener);
    if (!ok) {
        if (first >= 0) close(first);
        if (second >= 0) close(second);
        first = second = -1;
        return false;
    }
    // TCP_NODELAY keeps Nagle's algorithm from holding small chunks on top of the chosen delay.
    const int on = 1;
    setsockopt(first, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(second, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
}

void relayWithDelay(int client, int relayEnd, std::chrono::microseconds oneWay) {
    const int on = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // The kernel completed the client's connect at once; on a real line the client's first
    // byte could only arrive three one-way trips after it began (SYN, SYN-ACK, then the data).
    const Clock::time_point handshakeDone = Clock::now() + 3 * oneWay;
    Direction up{client, relayEnd};
    Direction down{relayEnd, client};
    Direction* const directions[] = {&up, &down};
    bool reset = false;
    char buffer[65536];
    while (!reset && !(up.ended && down.ended)) {
        const Clock::time_point now = Clock::now();
        for (Direction* direction : directions) {
            // Sends from the front while chunks are due. A Reset chunk, from either direction,
            // ends the loop and aborts both sockets below.
            while (!reset && !direction->queue.empty() && direction->queue.front().due <= now) {
                const Chunk chunk = std::move(direction->queue.front());
                direction->queue.pop_front();
                if (chunk.piece == Piece::Reset) {
                    resetAfterSent(direction->to);
                    reset = true;
                } else if (chunk.piece == Piece::Close || !sendAll(direction->to, chunk.bytes)) {
                    // A receiver that is gone ends this direction as an orderly close would.
                    shutdown(direction->to, SHUT_WR);
                    direction->ended = true;
                    direction->queue.clear();
                }
            }
        }
        if (reset) break;

        // Only directions still reading and not yet ended are polled, so a direction whose
        // receiver has gone stops reading its sender as well.
        pollfd watch[2];
        Direction* watched[2];
        nfds_t count = 0;
        std::optional<Clock::time_point> next;
        for (Direction* direction : directions) {
            if (direction->reading && !direction->ended) {
                watch[count] = {direction->from, POLLIN, 0};
                watched[count++] = direction;
            }
            if (!direction->queue.empty() && (!next || direction->queue.front().due < *next))
                next = direction->queue.front().due;
        }
        // Nothing left to read and nothing queued: the relay is done.
        if (count == 0 && !next) break;
        // ppoll rather than poll: a whole millisecond of rounding would be felt at small latencies.
        timespec timeout{};
        if (next) {
            // A due time already past gives a zero timeout and ppoll returns at once; 1.5 ms away
            // gives tv_sec 0, tv_nsec 1500000. With nothing queued, ppoll waits for input only.
            const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(*next - now, Clock::duration::zero()));
            timeout.tv_sec = static_cast<time_t>(wait.count() / 1000000000);
            timeout.tv_nsec = static_cast<long>(wait.count() % 1000000000);
        }
        // A timeout or an interrupted wait goes straight back to sending what is due.
        if (ppoll(watch, count, next ? &timeout : nullptr, nullptr) <= 0) continue;
        const Clock::time_point arrived = Clock::now();
        for (nfds_t i = 0; i < count; ++i) {
            if (!(watch[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Direction* direction = watched[i];
            const ssize_t got = recv(direction->from, buffer, sizeof buffer, 0);
            if (got < 0 && errno == EINTR) continue;
            // Chunks keep their order; the client's first bytes also wait out the TCP handshake.
            Clock::time_point due = std::max(arrived + oneWay, direction->latest);
            if (direction == &up) due = std::max(due, handshakeDone);
            direction->latest = due;
            if (got > 0) {
                direction->queue.push_back({due, Piece::Bytes, std::string(buffer, static_cast<std::size_t>(got))});
            } else {
                direction->reading = false;
                direction->queue.push_back({due, got == 0 ? Piece::Close : Piece::Reset, {}});
            }
        }
    }
    // Both sockets are reset so each side sees the abort rather than a close.
    if (reset) {
        resetAfterSent(client);
        resetAfterSent(relayEnd);
    }
    close(client);
    close(relayEnd);
}

}  // namespace qingsun::fake
