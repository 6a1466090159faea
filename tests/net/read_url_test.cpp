#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <string>

#include "net/read_url.h"

namespace qingsun {
namespace {

// Answers one request with `reply` and hands back the exact request bytes it received.
class OneShotServer {
public:
    explicit OneShotServer(std::string reply) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        request_ = std::async(std::launch::async, [this, reply = std::move(reply)] {
            int connection = ::accept(listener_, nullptr, nullptr);
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::read(connection, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            ::write(connection, reply.data(), reply.size());
            ::close(connection);
            return request;
        });
    }
    ~OneShotServer() { ::close(listener_); }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string request() { return request_.get(); }

private:
    int listener_ = -1;
    int port_ = 0;
    std::future<std::string> request_;
};

std::string reply(std::string_view status, std::string_view body) {
    return "HTTP/1.0 " + std::string(status) + "\r\nContent-Type: text/plain\r\n\r\n" + std::string(body);
}

TEST(ReadUrl, SendsAPlainHttp10GetWithOnlyAcceptAndReturnsTheBodyBytes) {
    const std::string body("公告\r\n第二行\0尾", 24);
    OneShotServer server(reply("200 OK", body));
    EXPECT_EQ(readUrl(server.url("/yz/nr.txt?a=1")), body);
    const std::string port = server.url("").substr(17);
    EXPECT_EQ(server.request(), "GET /yz/nr.txt?a=1 HTTP/1.0\r\nHost: 127.0.0.1:" + port + "\r\nAccept: */*\r\n\r\n");
}

TEST(ReadUrl, ErrorPagesAndUnreachableHostsGiveNothing) {
    OneShotServer server(reply("404 Not Found", "<html>not here</html>"));
    EXPECT_EQ(readUrl(server.url("/missing.txt")), "");
    server.request();
    EXPECT_EQ(readUrl("http://127.0.0.1:1/notice.txt"), "");
    EXPECT_EQ(readUrl("ftp://127.0.0.1/notice.txt"), "") << "only http and https";
    EXPECT_EQ(readUrl(""), "");
}

}  // namespace
}  // namespace qingsun
