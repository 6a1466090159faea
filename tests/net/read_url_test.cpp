/*
 * Tests readUrl against ScriptedServer, a loopback listener serving on a background task. It
 * answers each connection with the next scripted reply and records the raw request bytes. The
 * checks cover the exact HTTP/1.0 request sent, empty results for error statuses, unreachable
 * hosts and unsupported schemes, and following at most five redirects. A redirect to another
 * scheme yields nothing. requests() shuts the listener and collects the record, so call it only
 * after readUrl has returned.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <string>
#include <vector>

#include "net/read_url.h"

namespace qingsun {
namespace {

using namespace std::string_literals;

// Answers each connection with the next of its replies (the last one again once they run out)
// and hands back the exact request bytes it received, one text per connection.
class ScriptedServer {
public:
    // The zero-initialised address asks bind for any free port on loopback, and getsockname then
    // reads back the port chosen.
    explicit ScriptedServer(std::vector<std::string> replies) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The replies are moved into the task, which starts accepting at once and owns the list of
        // recorded requests until it ends.
        served_ = std::async(std::launch::async, [this, replies = std::move(replies)] {
            std::vector<std::string> requests;
            // Ends when requests() shuts the listener down.
            for (int connection; (connection = ::accept(listener_, nullptr, nullptr)) >= 0;) {
                std::string request;
                char buffer[4096];
                // Reads only until the blank line that ends the headers. Any request body is not
                // read, and end of stream or an error stops the loop early.
                while (request.find("\r\n\r\n") == std::string::npos) {
                    const ssize_t n = ::read(connection, buffer, sizeof buffer);
                    if (n <= 0) break;
                    request.append(buffer, static_cast<size_t>(n));
                }
                // The index is clamped to the last reply. With a single scripted reply every
                // connection gets it, which is how ASixthRedirectGivesNothing loops for ever.
                const std::string& reply = replies[std::min(requests.size(), replies.size() - 1)];
                ::write(connection, reply.data(), reply.size());
                ::close(connection);
                // Recorded after the reply is written and the connection closed, one entry per
                // connection.
                requests.push_back(std::move(request));
            }
            return requests;
        });
    }
    // Shutting the listener makes accept fail and ends the task. served_ is no longer valid once
    // requests() has taken its result, so the wait is skipped then.
    ~ScriptedServer() {
        ::shutdown(listener_, SHUT_RDWR);
        if (served_.valid()) served_.wait();
        ::close(listener_);
    }

    // The URL for a path on this server, with the port chosen at construction.
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // What arrived, once the client is done.
    std::vector<std::string> requests() {
        ::shutdown(listener_, SHUT_RDWR);
        // A future's get can run only once, so requests() is called at most once per server.
        return served_.get();
    }

private:
    // The listening socket, shared with the serving task.
    int listener_ = -1;
    int port_ = 0;
    // Holds the task's recorded requests until requests() or the destructor takes them.
    std::future<std::vector<std::string>> served_;
};

// An HTTP/1.0 reply with no Content-Length, so the body ends when the server closes the
// connection.
std::string reply(std::string_view status, std::string_view body) {
    return "HTTP/1.0 " + std::string(status) + "\r\nContent-Type: text/plain\r\n\r\n" + std::string(body);
}

std::string redirect(std::string_view status, std::string_view location) {
    return "HTTP/1.0 " + std::string(status) + "\r\nLocation: " + std::string(location) + "\r\n\r\nmoved";
}

// The first line of a raw request, up to the first CRLF.
std::string requestLine(const std::string& request) { return request.substr(0, request.find("\r\n")); }

TEST(ReadUrl, SendsAPlainHttp10GetWithOnlyAcceptAndReturnsTheBodyBytes) {
    // The "s" suffix keeps the zero byte and its tail, so the comparison proves readUrl returns
    // every body byte.
    const std::string body = "公告\r\n第二行\0尾"s;
    ScriptedServer server({reply("200 OK", body)});
    EXPECT_EQ(readUrl(server.url("/yz/nr.txt?a=1")), body);
    const std::string port = server.url("").substr(17);
    // Exactly one request: an HTTP/1.0 GET with the query kept and only Host and Accept headers.
    EXPECT_EQ(server.requests(),
              std::vector<std::string>{"GET /yz/nr.txt?a=1 HTTP/1.0\r\nHost: 127.0.0.1:" + port + "\r\nAccept: */*\r\n\r\n"});
}

TEST(ReadUrl, ErrorPagesAndUnreachableHostsGiveNothing) {
    ScriptedServer server({reply("404 Not Found", "<html>not here</html>")});
    // The 404 page's body is discarded and an empty string is returned.
    EXPECT_EQ(readUrl(server.url("/missing.txt")), "");
    EXPECT_EQ(server.requests().size(), 1u);
    // Nothing is expected to listen on port 1, so the connection fails and nothing is returned.
    EXPECT_EQ(readUrl("http://127.0.0.1:1/notice.txt"), "");
    EXPECT_EQ(readUrl("ftp://127.0.0.1/notice.txt"), "") << "only http and https";
    EXPECT_EQ(readUrl(""), "");
}

TEST(ReadUrl, AMovedFileIsFoundThroughFiveRedirects) {
    // Each redirect status in turn, then the page. The six replies are used in order, one per
    // connection.
    ScriptedServer server({redirect("301 Moved Permanently", "/2"), redirect("302 Found", "/3"),
                           redirect("303 See Other", "/4"), redirect("307 Temporary Redirect", "/5"),
                           redirect("308 Permanent Redirect", "/6"), reply("200 OK", "3.0")});
    EXPECT_EQ(readUrl(server.url("/1")), "3.0");
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 6u);
    // The relative Location is resolved against the same server, so the final request asks for /6.
    EXPECT_EQ(requestLine(requests.back()), "GET /6 HTTP/1.0");
}

TEST(ReadUrl, ASixthRedirectGivesNothing) {
    ScriptedServer server({redirect("302 Found", "/again")});
    EXPECT_EQ(readUrl(server.url("/1")), "");
    // The one reply repeats for every connection. readUrl stops after the sixth request without
    // returning any body.
    EXPECT_EQ(server.requests().size(), 6u) << "the first request and five redirects";
}

TEST(ReadUrl, ARedirectToAnotherSchemeGivesNothing) {
    // Neither location is requested. The server records only the first request.
    for (const std::string location : {"ftp://127.0.0.1/notice.txt", "file:///etc/hostname"}) {
        ScriptedServer server({redirect("302 Found", location)});
        EXPECT_EQ(readUrl(server.url("/notice.txt")), "") << location;
        EXPECT_EQ(server.requests().size(), 1u) << location;
    }
}

}  // namespace
}  // namespace qingsun
