// Connections, TLS sessions and DNS answers kept between requests: what is reused, what never
// is, and that the bytes of a request do not change either way.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <set>

#include "net/connection_cache.h"
#include "net/fetch_inet.h"
#include "net/fetch_object.h"
#include "net/fetch_winhttp.h"
#include "tests/support/double_process.h"
#include "tests/support/worker_run.h"

namespace qingsun {
namespace {

using ::testing::Each;

// A fault for the next request only.
FaultOptions once(int milliseconds = 0) {
    FaultOptions options = lasting(milliseconds);
    options.times = 1;
    return options;
}

class ConnectionReuseTest : public DoubleTest {
protected:
    // The connection numbers of the search site's requests since the test began, in order.
    static std::vector<std::uint64_t> searchConnections() {
        std::vector<std::uint64_t> connections;
        for (const SeenRequest& request : service().requests("search")) connections.push_back(request.connection);
        return connections;
    }
    static std::string echo() { return service().url("search", "/t/echo"); }
    static std::string fetchOnce(const std::string& url, const RequestEnvironment& environment,
                                 const WinHttpOptions& options = {}) {
        return fetchUrlWinHttp(url, options, environment).statusText;
    }
};

// The same requests once with every connection fresh and once over kept ones: the double must
// receive the very same bytes, and the second run must use a single connection.
TEST_F(ConnectionReuseTest, KeptConnectionsCarryTheSameBytesForEveryRoutine) {
    using Routine = std::function<void(const RequestEnvironment&)>;
    const std::string host = service().host("search");
    const std::vector<std::pair<std::string, Routine>> routines = {
        {"winhttp get", [&](const RequestEnvironment& environment) {
             fetchUrlWinHttp(service().url("search", "/search?q=%E8%BF%9E&page=1"), {}, environment);
         }},
        {"winhttp post", [&](const RequestEnvironment& environment) {
             WinHttpOptions options;
             options.method = HttpMethod::Post;
             options.body = "a=1&b=2";
             options.cookies = "k=v";
             fetchUrlWinHttp(service().url("search", "/t/echo-body"), options, environment);
         }},
        {"object", [&](const RequestEnvironment& environment) {
             ObjectOptions options;
             options.headers = "X-Test: 1";
             fetchUrlObject(service().url("search", "/t/echo?o=1"), options, environment);
         }},
        {"inet", [&](const RequestEnvironment& environment) {
             InetOptions options;
             options.method = HttpMethod::Post;
             options.body = "x=中";
             fetchUrlInet(service().url("search", "/t/echo-body"), options, environment);
         }},
    };
    RequestEnvironment fresh = service().environment();
    fresh.connections.reset();
    for (const auto& [name, routine] : routines) {
        service().clearRequests();
        routine(fresh);
        routine(fresh);
        const std::vector<SeenRequest> unshared = service().requests("search");

        service().clearRequests();
        routine(service().environment());
        routine(service().environment());
        const std::vector<SeenRequest> kept = service().requests("search");

        ASSERT_EQ(unshared.size(), 2u) << name;
        ASSERT_EQ(kept.size(), 2u) << name;
        EXPECT_NE(unshared[0].connection, unshared[1].connection) << name;
        EXPECT_EQ(kept[0].connection, kept[1].connection) << name;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(kept[i].requestLine, unshared[i].requestLine) << name;
            EXPECT_EQ(kept[i].headerLines, unshared[i].headerLines) << name;
            EXPECT_EQ(kept[i].body, unshared[i].body) << name;
        }
    }
}

TEST_F(ConnectionReuseTest, ANewConnectionToTheSameHostResumesTheTlsSession) {
    // A caller's "Connection: close" makes the double close after answering, so the next
    // request must connect again; it then resumes the session instead of a full handshake.
    WinHttpOptions closing;
    closing.headers = "Connection: close";
    EXPECT_EQ(fetchOnce(echo(), service().environment(), closing), "200 OK");
    EXPECT_EQ(fetchOnce(echo(), service().environment()), "200 OK");

    const std::vector<SeenRequest> seen = service().requests("search");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].connection, seen[1].connection);
    EXPECT_TRUE(seen[1].resumed);

    // Sessions stay with the environment that made them.
    RequestEnvironment other = service().environment();
    other.connections = std::make_shared<ConnectionCache>();
    EXPECT_EQ(fetchOnce(echo(), other), "200 OK");
    EXPECT_FALSE(service().requests("search").back().resumed);
}

TEST_F(ConnectionReuseTest, WhatWasOpenedWithoutCheckingNeverServesACheckedRequest) {
    // A kept connection or a resumed session would skip the certificate check of the handshake.
    RequestEnvironment environment = service().environment();
    environment.lenientHosts = {service().host("self_signed")};
    const std::string url = service().url("self_signed", "/t/echo");
    EXPECT_EQ(fetchUrlObject(url, {}, environment).body, "ok");
    EXPECT_EQ(fetchUrlWinHttp(url, {}, environment).statusText, "711 发送请求失败!");
    EXPECT_EQ(fetchUrlInet(url, {}, environment).body, "");
    EXPECT_EQ(fetchUrlObject(url, {}, environment).body, "ok");
    const std::vector<SeenRequest> seen = service().requests("self_signed");
    ASSERT_EQ(seen.size(), 2u) << "no checked request got through";
    EXPECT_EQ(seen[1].connection, seen[0].connection) << "the unchecked ones still share theirs";
}

// After each of these requests, the connection it used must not serve the next one.
TEST_F(ConnectionReuseTest, AConnectionWhoseRequestDidNotEndCleanlyIsNotHandedOn) {
    struct Case {
        std::string name;
        std::function<void()> request;  // one request on the kept connection that ends badly
    };
    const std::vector<Case> cases = {
        {"stopped in flight",
         [] {
             service().setFault("/t/echo", "stall", once());
             WinHttpOptions options;
             options.timeoutSeconds = 20;  // bounds the test should the stop be missed
             EXPECT_EQ(testing::runStoppedWorker([&] { fetchOnce(echo(), service().environment(), options); },
                                                 [] { return service().requests("search").size() == 2; }),
                       testing::WorkerEnd::Stopped);
         }},
        {"body cut off by a stall",
         [] {
             service().setFault("/t/bytes", "stall_mid_body", once());
             WinHttpOptions options;
             options.timeoutSeconds = 1;
             EXPECT_EQ(fetchOnce(service().url("search", "/t/bytes?n=100000"), service().environment(), options),
                       "713 读取数据失败!");
         }},
        {"body cut off by a reset",
         [] {
             service().setFault("/t/bytes", "reset_mid_body", once());
             EXPECT_EQ(fetchOnce(service().url("search", "/t/bytes?n=100000"), service().environment()),
                       "713 读取数据失败!");
         }},
        {"no answer in time",
         [] {
             service().setFault("/t/echo", "delay", once(3000));
             WinHttpOptions options;
             options.timeoutSeconds = 1;
             EXPECT_EQ(fetchOnce(echo(), service().environment(), options), "712 服务器未响应!");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        service().clearFaults();
        ASSERT_EQ(fetchOnce(echo(), service().environment()), "200 OK");
        c.request();
        ASSERT_EQ(fetchOnce(echo(), service().environment()), "200 OK");
        const std::vector<std::uint64_t> connections = searchConnections();
        ASSERT_EQ(connections.size(), 3u);
        EXPECT_EQ(connections[1], connections[0]) << "the troubled request took the kept connection";
        EXPECT_NE(connections[2], connections[1]) << "and that connection was not kept";
    }
}

TEST_F(ConnectionReuseTest, AProxiedRequestNeitherTakesNorLeavesAConnection) {
    WinHttpOptions proxied;
    proxied.proxy = service().host("proxy");
    proxied.proxyUser = "proxy-user";
    proxied.proxyPassword = "proxy-pass";
    for (const bool viaProxy : {false, true, false, true}) {
        EXPECT_EQ(fetchOnce(echo(), service().environment(), viaProxy ? proxied : WinHttpOptions{}), "200 OK");
    }
    const std::vector<std::uint64_t> connections = searchConnections();
    ASSERT_EQ(connections.size(), 4u);
    EXPECT_EQ(connections[2], connections[0]) << "direct requests share theirs, the proxied one between them aside";
    EXPECT_EQ(std::set<std::uint64_t>(connections.begin(), connections.end()).size(), 3u)
        << "each proxied request has a tunnel of its own";
    EXPECT_EQ(service().requests("proxy").size(), 2u);
}

TEST_F(ConnectionReuseTest, WorkersOnSeveralThreadsAtOnceEachGetTheirAnswers) {
    // Held answers make the threads overlap, so that connections are taken and given back
    // concurrently, across two sites and both certificate settings.
    service().setFault("/t/echo", "delay", lasting(20));
    constexpr int kThreads = 4;
    constexpr int kRounds = 6;
    std::vector<std::future<std::vector<std::string>>> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.push_back(std::async(std::launch::async, [t] {
            std::vector<std::string> answers;
            for (int round = 0; round < kRounds; ++round) {
                const std::string site = (t + round) % 2 ? "search" : "suggest";
                const std::string url = service().url(site, "/t/echo?worker=" + std::to_string(t));
                if (t % 2)
                    answers.push_back(fetchUrlWinHttp(url, {}, service().environment()).text);
                else
                    answers.push_back(fetchUrlObject(url, {}, service().environment()).body);
            }
            return answers;
        }));
    }
    for (auto& worker : workers) EXPECT_THAT(worker.get(), Each(std::string("ok")));

    const std::vector<SeenRequest> seen = service().requests();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kRounds));
    std::set<std::pair<std::string, std::uint64_t>> connections;
    for (const SeenRequest& request : seen) connections.emplace(request.site, request.connection);
    // Never more connections than requests can be in flight at once, per site and certificate setting.
    EXPECT_LE(connections.size(), static_cast<std::size_t>(2 * kThreads));
}

TEST_F(ConnectionReuseTest, TheCacheKeepsFewConnectionsAndNoneIdleTooLong) {
    RequestEnvironment one = service().environment();
    one.connections = std::make_shared<ConnectionCache>(1, std::chrono::minutes(1));
    // With room for one idle connection, a request elsewhere closes the first.
    for (const std::string site : {"search", "suggest", "search", "search"})
        EXPECT_EQ(fetchOnce(service().url(site, "/t/echo"), one), "200 OK") << site;
    std::vector<std::uint64_t> connections = searchConnections();
    ASSERT_EQ(connections.size(), 3u);
    EXPECT_NE(connections[1], connections[0]);
    EXPECT_EQ(connections[2], connections[1]);

    service().clearRequests();
    RequestEnvironment forgetful = service().environment();
    forgetful.connections = std::make_shared<ConnectionCache>(8, std::chrono::milliseconds(0));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(fetchOnce(echo(), forgetful), "200 OK");
    const std::vector<SeenRequest> seen = service().requests("search");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].connection, seen[0].connection);
    EXPECT_TRUE(seen[1].resumed) << "the closed connection's session outlives it";
}

}  // namespace
}  // namespace qingsun
