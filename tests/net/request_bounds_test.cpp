// Every request routine is bounded: a server that trickles a byte at a time ends at the
// overall deadline, and one that takes the connection and stays silent at the idle bound.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "net/fetch_inet.h"
#include "net/fetch_object.h"
#include "net/fetch_winhttp.h"
#include "net/http_exchange.h"
#include "net/read_url.h"
#include "tests/support/silent_server.h"

namespace qingsun {
namespace {

using testing::SilentServer;
using ::testing::StartsWith;

// Far below every routine's silence bound, and several trickled bytes long.
constexpr std::chrono::milliseconds kShortDeadline(1500);

// The routine's options with nothing but the short deadline set.
template <typename Options>
Options withShortDeadline() {
    Options options;
    options.deadline = kShortDeadline;
    return options;
}

std::string addressOf(const SilentServer& server) { return "http://127.0.0.1:" + std::to_string(server.port()) + "/page"; }

TEST(RequestBounds, ATricklingServerEndsAtTheDeadlineInEveryRoutine) {
    SilentServer server(SilentServer::Mode::Trickle, std::chrono::milliseconds(100));
    const std::string address = addressOf(server);
    // What each routine shows of an answer cut off at its deadline.
    const std::pair<const char*, std::function<void()>> routines[] = {
        {"exchange",
         [&] {
             ExchangeRequest request;
             request.url = address;
             request.idleTimeout = std::chrono::seconds(30);
             request.deadline = kShortDeadline;
             const ExchangeResponse response = exchange(request, {});
             EXPECT_EQ(response.failure, ExchangeFailure::BrokenBody);
             EXPECT_EQ(response.error, "no whole answer within the deadline");
             EXPECT_EQ(response.status, 200);
             EXPECT_THAT(response.body, StartsWith("x"));
         }},
        {"fetchUrlWinHttp",
         [&] {
             const WinHttpResult result = fetchUrlWinHttp(address, withShortDeadline<WinHttpOptions>());
             EXPECT_EQ(result.statusText, "713 读取数据失败!");
             EXPECT_THAT(result.responseBytes, StartsWith("x"));
         }},
        {"fetchUrlObject",
         [&] {
             const ObjectResult result = fetchUrlObject(address, withShortDeadline<ObjectOptions>());
             EXPECT_EQ(result.status, 0);
             EXPECT_EQ(result.body, "");
         }},
        {"fetchUrlInet",
         [&] {
             const InetResult result = fetchUrlInet(address, withShortDeadline<InetOptions>());
             EXPECT_EQ(result.error, "no whole answer within the deadline");
             EXPECT_THAT(result.responseHeaders, StartsWith("HTTP/1.1 200 OK\r\n"));
             EXPECT_THAT(result.body, StartsWith("x"));
         }},
        {"readUrl", [&] { EXPECT_EQ(readUrl(address, {}, kShortDeadline), ""); }},
    };
    for (const auto& [name, fetch] : routines) {
        SCOPED_TRACE(name);
        const int before = server.trickled();
        fetch();
        EXPECT_GT(server.trickled(), before) << "the line was never silent";
    }
}

// The public-IP lookup goes through fetchUrlInet: a service that accepts and never answers
// must let go at the silence bound, not hold the window for ever.
TEST(RequestBounds, ASilentServerEndsFetchUrlInetAtItsIdleBound) {
    SilentServer server;
    const InetResult result = fetchUrlInet(addressOf(server));
    EXPECT_EQ(server.accepted(), 1);
    EXPECT_EQ(result.error, "no data within the time-out");
    EXPECT_EQ(result.responseHeaders, "");
    EXPECT_EQ(result.body, "");
}

}  // namespace
}  // namespace qingsun
