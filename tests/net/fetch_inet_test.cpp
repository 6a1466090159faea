/*
 * Runs fetchUrlInet against the local test double and checks the request it actually sends:
 * request line, header lines in order, and body. It also checks what comes back, namely the
 * headers sent, body text and bytes, response headers and cookies. Requests are read back from the
 * double's record through service() and onlyRequest. The last two tests hold the other fetch
 * routines and readUrl to the same refusal of empty hosts and overlong addresses.
 */
#include "net/fetch_inet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "text/code_page.h"
#include "net/fetch_object.h"
#include "net/fetch_winhttp.h"
#include "net/http_exchange.h"
#include "net/read_url.h"
#include "tests/support/double_process.h"
#include "tests/support/worker_run.h"

namespace qingsun {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The agent line sent when the caller supplies none; header lines are compared with it exactly.
constexpr const char* kAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

class FetchUrlInetTest : public DoubleTest {
protected:
    InetResult fetch(const std::string& url, const InetOptions& options = {}) const {
        return fetchUrlInet(url, options, service().environment());
    }
};

TEST_F(FetchUrlInetTest, AnAddressAloneSendsThreeDefaultLinesAndTheAgent) {
    const std::string url = service().url("review_taobao", "/t/echo?x=1");
    const InetResult result = fetch(url);
    EXPECT_EQ(result.body, "ok");
    // result.headers reports the default lines added beyond Host and the agent: Accept, a Referer
    // equal to the full address, and Accept-Language, joined by CRLF with no trailing break.
    EXPECT_EQ(result.headers, "Accept: */*\r\nReferer: " + url + "\r\nAccept-Language: zh-cn");
    const SeenRequest request = onlyRequest("review_taobao");
    EXPECT_EQ(request.requestLine, "GET /t/echo?x=1 HTTP/1.1");
    EXPECT_THAT(request.headerLines, ElementsAre("Host: " + service().host("review_taobao"), "Accept: */*",
                                                 "Referer: " + url, "Accept-Language: zh-cn", kAgent));
}

TEST_F(FetchUrlInetTest, AHostInCapitalsWithAPortAndNoPathRequestsTheRootOfTheLowerCasedHost) {
    // substr starts at the colon, so port keeps it, e.g. ':8080' out of 'localhost:8080'.
    const std::string port = service().host("maker").substr(service().host("maker").find(':'));
    EXPECT_THAT(fetch("http://LOCALHOST" + port).body, HasSubstr("404"));
    const SeenRequest request = onlyRequest("maker");
    EXPECT_EQ(request.requestLine, "GET / HTTP/1.1");
    EXPECT_EQ(request.headerLines.front(), "Host: localhost" + port);
}

TEST_F(FetchUrlInetTest, TheCallersAgentLineInAnyCaseIsTheOnlyAgent) {
    InetOptions options;
    options.headers = "user-agent: mine";
    fetch(service().url("maker", "/yz/bb2.txt"), options);
    const std::vector<std::string> lines = onlyRequest("maker").headerLines;
    // The caller's agent line is recognized regardless of letter case, so the default agent is
    // left out and the caller's spelling is kept.
    EXPECT_THAT(lines, Contains("user-agent: mine"));
    EXPECT_THAT(lines, Not(Contains(kAgent)));
}

TEST_F(FetchUrlInetTest, CookieTextsBecomeOneCookieLine) {
    InetOptions pair;
    pair.cookies = "k=1";
    InetOptions line;
    line.cookies = "Cookie: k=2";
    fetch(service().url("maker", "/yz/bb2.txt"), pair);
    fetch(service().url("maker", "/yz/bb2.txt"), line);
    const std::vector<SeenRequest> seen = service().requests("maker");
    ASSERT_EQ(seen.size(), 2u);
    // Index 4 follows Host, Accept, Referer and Accept-Language; a bare pair gets a 'Cookie: '
    // prefix, while text already starting with it is sent as is.
    EXPECT_EQ(seen[0].headerLines[4], "Cookie: k=1");
    EXPECT_EQ(seen[1].headerLines[4], "Cookie: k=2");
}

TEST_F(FetchUrlInetTest, APostSendsTheBodyAsGbkAndLeavesItInBodyBytes) {
    InetOptions options;
    options.method = HttpMethod::Post;
    options.body = "abc";
    const InetResult ascii = fetch(service().url("maker", "/t/echo-body"), options);
    EXPECT_EQ(ascii.body, "abc");
    EXPECT_EQ(ascii.bodyBytes, "abc");
    EXPECT_THAT(service().requests("maker").back().headerLines,
                Contains("Content-Type: application/x-www-form-urlencoded"));

    options.body = "你";
    options.headers = "Content-Type: text/plain";
    const InetResult chinese = fetch(service().url("maker", "/t/echo-body"), options);
    // Non-ASCII text is converted from UTF-8 to GBK before sending, and a caller's Content-Type
    // replaces the default form type.
    EXPECT_EQ(chinese.body, utf8ToGbk("你"));
    EXPECT_THAT(service().requests("maker").back().headerLines,
                Not(Contains("Content-Type: application/x-www-form-urlencoded")));

    // A GET sends no body at all.
    options.method = HttpMethod::Get;
    fetch(service().url("maker", "/t/echo-body"), options);
    EXPECT_EQ(service().requests("maker").back().requestLine, "GET /t/echo-body HTTP/1.1");
    EXPECT_EQ(service().requests("maker").back().body, "");
}

TEST_F(FetchUrlInetTest, ALowerCaseCookieLineMergesIntoASuppliedEmptyText) {
    InetOptions options;
    options.cookies = "";
    // The encoded query asks the double to answer with 'set-cookie: t=9; path=/'; that cookie
    // merges into the empty text supplied here, and responseHeaders shows the name respelled.
    const InetResult result =
        fetch(service().url("maker", "/t/headers?h=set-cookie%3A%20t%3D9%3B%20path%3D%2F"), options);
    EXPECT_EQ(result.responseCookies, "t=9");
    EXPECT_EQ(result.cookies, "t=9");
    EXPECT_THAT(result.responseHeaders, HasSubstr("\r\nSet-Cookie: t=9; path=/\r\n"));
}

TEST_F(FetchUrlInetTest, ABadCertificateGivesAnEmptyBody) {
    EXPECT_EQ(fetch(service().url("self_signed", "/t/echo")).body, "");
    EXPECT_EQ(fetch(service().url("expired", "/t/echo")).body, "");
    EXPECT_EQ(fetch(service().url("search", "/t/echo")).body, "ok");
}

TEST_F(FetchUrlInetTest, ABrokenTransferComesBackShort) {
    service().setFault("/t/bytes", "reset_mid_body");
    const InetResult result = fetch(service().url("maker", "/t/bytes?n=10000"));
    // The reset cuts the transfer after 5000 of 10000 bytes, and the partial body still comes back
    // along with the status line.
    EXPECT_EQ(result.body.size(), 5000u);
    EXPECT_THAT(result.responseHeaders, ::testing::StartsWith("HTTP/1.1 200 OK\r\n"));
}

TEST_F(FetchUrlInetTest, WithoutTimeOutsAStalledRequestEndsWhenTheWorkerStops) {
    // Nothing in the request bounds this stall, so only stopping the worker ends it; the second
    // lambda waits until the double has seen the request before the stop.
    service().setFault("/t/echo", "stall", lasting(20000));
    EXPECT_EQ(testing::runStoppedWorker([&] { fetch(service().url("maker", "/t/echo")); },
                                        [] { return !service().requests("maker").empty(); }),
              testing::WorkerEnd::Stopped);
}

TEST_F(FetchUrlInetTest, EveryRoutineAnswersAnAddressWithAnEmptyHostWithNothing) {
    // What a feature builds when its host is left empty in the configuration.
    for (const std::string url : {"https:///search?q=1", "http://:80/yz/bb2.txt", "https://"}) {
        EXPECT_EQ(fetch(url).body, "") << url;
        EXPECT_EQ(fetchUrlObject(url).body, "") << url;
        const WinHttpResult winHttp = fetchUrlWinHttp(url);
        EXPECT_EQ(winHttp.text, "") << url;
        EXPECT_EQ(winHttp.statusText, "701 解析URL地址失败!") << url;
    }
    EXPECT_TRUE(service().requests().empty());
}

TEST_F(FetchUrlInetTest, EveryRoutineRefusesAnAddressPast8KiBWithoutSendingIt) {
    const std::string start = service().url("search", "/t/echo?q=");
    // Pads the query so that the whole address is exactly kAddressLimit characters long.
    const std::string longest = start + std::string(kAddressLimit - start.size(), 'a');
    EXPECT_EQ(fetch(longest).body, "ok");
    ASSERT_EQ(service().requests().size(), 1u) << "8 KiB itself still goes out";

    service().clearRequests();
    const std::string tooLong = longest + "a";
    EXPECT_EQ(fetch(tooLong).body, "");
    EXPECT_EQ(fetchUrlObject(tooLong, {}, service().environment()).body, "");
    const WinHttpResult winHttp = fetchUrlWinHttp(tooLong, {}, service().environment());
    // WinHttp reports the refusal as a send failure with no response headers, while the other
    // routines return empty text.
    EXPECT_EQ(winHttp.statusText, "711 发送请求失败!");
    EXPECT_EQ(winHttp.responseHeaders, "");
    EXPECT_EQ(readUrl(tooLong, service().environment()), "");
    EXPECT_TRUE(service().requests().empty());
}

}  // namespace
}  // namespace qingsun
