/*
 * Runs one accepted HTTP connection: each request that readRequest returns is recorded in the
 * TrafficLog, any fault queued for that site and request is taken, the handler builds the
 * response, and answer sends it or lets the fault delay, replace, cut short or break it. The loop
 * goes on while answer reports the connection stays open, so keep-alive clients reuse it, and a
 * fault that breaks the connection ends it. The handler runs even when the fault will discard what
 * it returns.
 */
#include "double/http_service.h"

#include <chrono>
#include <thread>

#include "text/text_helpers.h"

namespace qingsun::fake {

namespace {

// Stall time used when the fault gives no positive milliseconds.
constexpr int kDefaultStallMs = 60000;
// Starts like a TLS record and holds zero bytes: no client can take it for an HTTP answer.
constexpr char kGarbage[] = "\x16\x03\xff garbage, no HTTP here\r\n\x00\x01\x02\r\n\r\n";
// A page that will not let its visitor go: a burst of alerts, then one every 20 ms for ever.
constexpr char kAlertLoop[] =
    "<script>for (let i = 0; i < 20; ++i) alert(\"请稍候 \" + i);"
    "setInterval(() => alert(\"请稍候\"), 20);</script>\n";

// Stores the head as received and at most kRecordedBodyLimit bytes of body, with the full length
// kept in bodyLength; site, port and TLS come from the endpoint, not from the request.
void record(const HttpRequest& request, const SiteEndpoint& site, const Connection& connection,
            std::uint64_t connectionId, TrafficLog& log) {
    RecordedRequest recorded;
    recorded.connection = connectionId;
    recorded.site = site.name;
    recorded.port = site.port;
    recorded.tls = site.tls != nullptr;
    recorded.resumed = connection.resumed();
    recorded.head = request.head;
    recorded.bodyLength = request.body.size();
    recorded.body = request.body.substr(0, kRecordedBodyLimit);
    log.record(std::move(recorded));
}

// Closing when the client says "close" in any version; an HTTP/1.0 client also closes unless it
// asks for keep-alive.
bool wantsClose(const HttpRequest& request) {
    const auto connection = request.header("Connection");
    if (connection && findText(*connection, "close", 0, LetterCase::Ignore) != std::string::npos) return true;
    return request.version == "HTTP/1.0" &&
           !(connection && findText(*connection, "keep-alive", 0, LetterCase::Ignore) != std::string::npos);
}

// Sends the answer; false when the connection is to end here.
bool answer(Connection& connection, const HttpRequest& request, HttpResponse response,
            const std::optional<Fault>& fault) {
    const bool closing = wantsClose(request);
    // Only the stall kinds fall back to the default; a Delay of 0 ms does not sleep at all.
    const int stallMs = fault && fault->milliseconds > 0 ? fault->milliseconds : kDefaultStallMs;
    if (fault) {
        switch (fault->kind) {
        case FaultKind::Delay:
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->milliseconds));
            break;
        case FaultKind::Status:
            response = HttpResponse::text(fault->status, fault->body.empty()
                                                             ? "<html><body>status " + std::to_string(fault->status) + "</body></html>"
                                                             : fault->body,
                                          "text/html");
            break;
        case FaultKind::Body:
            response = HttpResponse::text(200, fault->body, fault->contentType);
            break;
        case FaultKind::Reset:
            connection.resetAbruptly();
            return false;
        case FaultKind::Stall:
            connection.waitForPeerClose(stallMs);
            return false;
        case FaultKind::Garbage:
            connection.writeAll(std::string_view(kGarbage, sizeof kGarbage - 1));
            return false;
        case FaultKind::Alerts:
            // After the page's own head, so that its cookie script has run first.
            if (const std::size_t end = response.body.find("</head>"); end != std::string::npos)
                response.body.insert(end, kAlertLoop);
            break;
        case FaultKind::ResetMidBody:
        case FaultKind::StallMidBody:
            // A body under two bytes has no middle, so it is replaced with 4096 'x' bytes. The
            // head announces the full length and only half follows, so the client is left short.
            if (response.body.size() < 2) response.body = std::string(4096, 'x');
            connection.writeAll(responseHead(response, response.body.size(), false));
            connection.writeAll(std::string_view(response.body).substr(0, response.body.size() / 2));
            if (fault->kind == FaultKind::ResetMidBody)
                connection.resetAbruptly();
            else
                connection.waitForPeerClose(stallMs);
            return false;
        }
    }
    const std::string head = responseHead(response, response.body.size(), closing);
    // HEAD gets the head alone, announcing the body's length. Each branch returns false, ending
    // the loop, on a failed write or when closing.
    if (request.method == "HEAD") return connection.writeAll(head) && !closing;
    // Bodies under 64 KiB go out in one write together with the head; larger ones in two writes,
    // without copying the body into the head.
    if (response.body.size() < 65536) return connection.writeAll(head + response.body) && !closing;
    return connection.writeAll(head) && connection.writeAll(response.body) && !closing;
}

}  // namespace

// The handshake comes first, so a connection whose TLS handshake fails never gets a connection id
// in the log.
void serveHttpConnection(int socket, const std::string& peer, const SiteEndpoint& site, const HttpHandler& handler,
                         TrafficLog& log) {
    Connection connection(socket, site.tls);
    if (!connection.handshake()) return;
    const std::uint64_t connectionId = log.openConnection();
    std::string pending;
    while (true) {
        HttpRequest request;
        const ReadResult read = readRequest(connection, pending, request);
        if (read == ReadResult::Closed) return;
        if (read == ReadResult::Malformed) {
            // A head that parsed is recorded even when its body did not; a bare 400 with
            // Connection: close follows and the connection ends.
            if (!request.head.empty()) record(request, site, connection, connectionId, log);
            connection.writeAll(responseHead(HttpResponse::text(400, ""), 0, true));
            return;
        }
        request.site = site.name;
        request.port = site.port;
        request.tls = site.tls != nullptr;
        request.peer = peer;
        record(request, site, connection, connectionId, log);
        // Taken before the handler runs, so a fault applies to the request it was matched against.
        const std::optional<Fault> fault = log.takeFault(site.name, request);
        HttpResponse response = handler(request);
        if (!answer(connection, request, std::move(response), fault)) return;
    }
}

}  // namespace qingsun::fake
