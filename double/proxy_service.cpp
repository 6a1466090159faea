#include "double/proxy_service.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>

#include "double/connection.h"
#include "double/http_message.h"
#include "text/base64.h"
#include "text/text_helpers.h"

namespace qingsun::fake {

namespace {

bool isLoopback(const std::string& host) {
    // Loopback means "localhost", any "127." address, or ::1 with or without brackets.
    return host == "localhost" || host.starts_with("127.") || host == "::1" || host == "[::1]";
}

// "host:port" of a CONNECT target or of an absolute-form URL's authority.
bool splitAuthority(std::string_view authority, std::string& host, int& port, int defaultPort) {
    port = defaultPort;
    std::size_t colon = authority.rfind(':');
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = std::string(authority.substr(1, close - 1));
        // For bracketed IPv6, only a colon directly after ']' starts a port, so "[::1]:9000" gives
        // host "::1" and port 9000, and "[::1]" keeps the default.
        colon = close + 1 < authority.size() && authority[close + 1] == ':' ? close + 1 : std::string_view::npos;
    } else {
        host = std::string(authority.substr(0, colon));
    }
    if (colon != std::string_view::npos) {
        const std::string_view digits = authority.substr(colon + 1);
        // A port with no leading digits rejects the whole authority.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), port).ec != std::errc()) return false;
    }
    return !host.empty();
}

// Copies bytes both ways until either side closes.
void pipeBoth(int client, int target) {
    char buffer[65536];
    pollfd sides[2] = {{client, POLLIN, 0}, {target, POLLIN, 0}};
    // Waits with no timeout; the loop ends only when a side closes, fails or refuses a send.
    while (poll(sides, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            // Hang-up and error events are read too, so recv returns 0 or -1 and ends the pipe.
            if (!(sides[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t got = recv(sides[i].fd, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            // send may take part of the buffer, so it loops until every received byte is
            // forwarded; MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
            for (ssize_t sent = 0; sent < got;) {
                const ssize_t n = send(sides[1 - i].fd, buffer + sent, static_cast<size_t>(got - sent), MSG_NOSIGNAL);
                if (n <= 0) return;
                sent += n;
            }
        }
    }
}

}  // namespace

void serveProxyConnection(int socket, const std::string& peer, int port, TrafficLog& log) {
    Connection client(socket, nullptr);
    std::string pending;
    HttpRequest request;
    // A client that sends no complete request gets no answer.
    if (readRequest(client, pending, request) != ReadResult::Ok) return;
    RecordedRequest recorded;
    // Every request is logged before the credential check, so refused requests appear in the
    // traffic log too.
    recorded.connection = log.openConnection();
    recorded.site = "proxy";
    recorded.port = port;
    recorded.head = request.head;
    recorded.body = request.body;
    recorded.bodyLength = request.body.size();
    log.record(std::move(recorded));
    (void)peer;

    const std::string expected = std::string("Basic ") + base64Encode(std::string(kProxyUser) + ":" + kProxyPassword);
    if (request.header("Proxy-Authorization").value_or("") != expected) {
        HttpResponse refusal = HttpResponse::text(407, "proxy credentials needed");
        refusal.with("Proxy-Authenticate: Basic realm=\"qingsun double\"");
        client.writeAll(responseHead(refusal, refusal.body.size(), true) + refusal.body);
        return;
    }

    std::string host;
    int targetPort = 0;
    const bool tunnel = request.method == "CONNECT";
    std::string_view target(request.target);
    if (!tunnel) {
        if (!target.starts_with("http://")) return;
        target.remove_prefix(7);
        target = target.substr(0, target.find('/'));
    }
    // CONNECT defaults to port 443 and plain requests to 80; any target that is not loopback gets
    // 403 and is never contacted.
    if (!splitAuthority(target, host, targetPort, tunnel ? 443 : 80) || !isLoopback(host)) {
        HttpResponse refusal = HttpResponse::text(403, "this proxy only reaches loopback");
        client.writeAll(responseHead(refusal, refusal.body.size(), true) + refusal.body);
        return;
    }
    const int upstream = connectTo(host, targetPort);
    if (upstream < 0) {
        HttpResponse failure = HttpResponse::text(502, "cannot reach " + host);
        client.writeAll(responseHead(failure, failure.body.size(), true) + failure.body);
        return;
    }
    if (tunnel) {
        // The tunnel's success line goes out only after the upstream connection is open.
        client.writeAll("HTTP/1.1 200 Connection established\r\n\r\n");
    } else {
        // The origin sees the request as a direct client would send it, without the proxy's lines.
        std::string head = request.method + " " + (request.path.empty() ? "/" : request.path) +
                           (request.query.empty() ? "" : "?" + request.query) + " " + request.version + "\r\n";
        for (const std::string& line : request.headerLines)
            if (findText(line, "Proxy-", 0, LetterCase::Ignore) != 0) head += line + "\r\n";
        head += "\r\n";
        // dup gives origin its own descriptor on the same socket, so upstream stays open for the
        // pipe and the close below.
        Connection origin(dup(upstream), nullptr);
        origin.writeAll(head + request.body);
    }
    if (!pending.empty()) send(upstream, pending.data(), pending.size(), MSG_NOSIGNAL);
    pipeBoth(client.socket(), upstream);
    close(upstream);
}

}  // namespace qingsun::fake
