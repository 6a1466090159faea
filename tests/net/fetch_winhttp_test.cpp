/*
 * Tests fetchUrlWinHttp against the double process, which records each request per named site.
 * Results carry statusText as "code reason". The numbers 701, 711, 712 and 713 are used for local
 * failures: an address that cannot be split, a send that fails, no usable answer, and a body that
 * breaks off. Tests cover header defaults and their order, methods, escaping, cookies, redirects
 * and certificates. They also cover timeouts, partial and oversize bodies, charset decoding,
 * server and proxy credentials, stopping a worker, and the waiting hook that runs on the calling
 * thread.
 */
#include "net/fetch_winhttp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "text/base64.h"
#include "text/code_page.h"
#include "net/http_exchange.h"
#include "tests/support/double_process.h"
#include "tests/support/worker_run.h"

namespace qingsun {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The five default header lines. PlainGetSendsTheBrowserHeadersInOrderAndNothingElse fixes their
// order after Host.
constexpr const char* kUserAgent = "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)";
constexpr const char* kAccept = "Accept: text/html, application/xhtml+xml, */*";
constexpr const char* kAcceptEncoding = "Accept-Encoding: gbk, GB2312";
constexpr const char* kAcceptLanguage = "Accept-Language: zh-cn";
constexpr const char* kCacheControl = "Cache-Control: no-cache";

class FetchUrlWinHttpTest : public DoubleTest {
protected:
    // Passes the double's environment. Calls made without it, as in the certificate test, fail on
    // the double's own certificate.
    WinHttpResult fetch(const std::string& url, const WinHttpOptions& options = {}) const {
        return fetchUrlWinHttp(url, options, service().environment());
    }
    // Builds the Host line the server should record for a site, host plus port as service().host
    // gives it.
    std::string hostLine(const std::string& site) const { return "Host: " + service().host(site); }
};

TEST_F(FetchUrlWinHttpTest, PlainGetSendsTheBrowserHeadersInOrderAndNothingElse) {
    // A query already percent-encoded goes out unchanged, not escaped a second time.
    const WinHttpResult result = fetch(service().url("search", "/t/echo?x=1&y=%E4%BD%A0"));

    EXPECT_EQ(result.text, "ok");
    EXPECT_EQ(result.statusText, "200 OK");
    const SeenRequest request = onlyRequest("search");
    EXPECT_EQ(request.requestLine, "GET /t/echo?x=1&y=%E4%BD%A0 HTTP/1.1");
    EXPECT_THAT(request.headerLines,
                ElementsAre(hostLine("search"), kUserAgent, kAccept, kAcceptEncoding, kAcceptLanguage, kCacheControl));
    EXPECT_EQ(request.body, "");
}

TEST_F(FetchUrlWinHttpTest, CallerLinesKeepDefaultsOutByMarkerLetterCaseRules) {
    // user-agent in lower case matches its marker (case ignored); content-type does not (exact).
    WinHttpOptions get;
    // Caller lines go right after Host. The lower-case user-agent line suppresses the default one
    // while the other defaults still follow.
    get.headers = "user-agent: mine\r\nX-Extra: 1";
    fetch(service().url("search", "/t/echo"), get);
    EXPECT_THAT(onlyRequest("search").headerLines,
                ElementsAre(hostLine("search"), "user-agent: mine", "X-Extra: 1", kAccept, kAcceptEncoding,
                            kAcceptLanguage, kCacheControl));

    service().clearRequests();
    WinHttpOptions post;
    post.method = HttpMethod::Post;
    post.body = "a=1";
    // The lower-case content-type does not suppress the default, so a POST carries both lines. The
    // default Content-Type falls between Accept-Language and Cache-Control.
    post.headers = "content-type: text/plain";
    fetch(service().url("search", "/t/echo-body"), post);
    const SeenRequest request = onlyRequest("search");
    EXPECT_EQ(request.requestLine, "POST /t/echo-body HTTP/1.1");
    EXPECT_THAT(request.headerLines,
                ElementsAre(hostLine("search"), "content-type: text/plain", kUserAgent, kAccept, kAcceptEncoding,
                            kAcceptLanguage, "Content-Type: application/x-www-form-urlencoded", kCacheControl,
                            "Content-Length: 3"));
    EXPECT_EQ(request.body, "a=1");
}

TEST_F(FetchUrlWinHttpTest, MethodsPickTheVerbAndUnknownOnesGet) {
    // The last two are what a cast from stored data could make of a number past the list.
    const std::vector<std::pair<HttpMethod, std::string>> cases = {
        {HttpMethod::Get, "GET"},       {HttpMethod::Post, "POST"},         {HttpMethod::Head, "HEAD"},
        {HttpMethod::Put, "PUT"},       {HttpMethod::Delete, "DELETE"},     {HttpMethod::Options, "OPTIONS"},
        {static_cast<HttpMethod>(9), "GET"}, {static_cast<HttpMethod>(-1), "GET"}};
    for (const auto& [method, verb] : cases) {
        service().clearRequests();
        WinHttpOptions options;
        options.method = method;
        const WinHttpResult result = fetch(service().url("search", "/t/echo"), options);
        // The method number is printed with each failure so the two out-of-range cases can be told
        // apart.
        const int number = static_cast<int>(method);
        EXPECT_EQ(onlyRequest("search").requestLine, verb + " /t/echo HTTP/1.1") << "method " << number;
        EXPECT_EQ(result.statusText, "200 OK") << "method " << number;
        // HEAD still reports 200 but returns no text.
        EXPECT_EQ(result.text, verb == "HEAD" ? "" : "ok") << "method " << number;
    }
}

TEST_F(FetchUrlWinHttpTest, SpacesAndCharactersPastAsciiGoOutEscapedAndTheFragmentStaysHome) {
    // Characters past ASCII go out as their UTF-8 bytes in percent form and the space as %20. The
    // fragment "#top" is never sent.
    fetch(service().url("search", "/t/echo?q=连衣裙 夏#top"));
    EXPECT_EQ(onlyRequest("search").requestLine, "GET /t/echo?q=%E8%BF%9E%E8%A1%A3%E8%A3%99%20%E5%A4%8F HTTP/1.1");
}

TEST_F(FetchUrlWinHttpTest, AnAddressWithoutPathRequestsTheRoot) {
    // An address with no path requests "/", and a bare query is placed after "/" as "/?q=1".
    fetch("https://" + service().host("search"));
    fetch("https://" + service().host("search") + "?q=1");
    const std::vector<SeenRequest> seen = service().requests("search");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].requestLine, "GET / HTTP/1.1");
    EXPECT_EQ(seen[1].requestLine, "GET /?q=1 HTTP/1.1");
}

TEST_F(FetchUrlWinHttpTest, CookiesAreSentLastAndMergedWithTheResponses) {
    // Two set-cookie headers in different letter case, one with a path attribute.
    const std::string url =
        service().url("search", "/t/headers?h=set-cookie%3A%20a%3D1%3B%20path%3D%2F&h=Set-Cookie%3A%20c%3D3");
    WinHttpOptions options;
    options.cookies = "a=0; b=2";
    const WinHttpResult merged = fetch(url, options);
    // The Cookie line is the last header line sent.
    EXPECT_EQ(onlyRequest("search").headerLines.back(), "Cookie: a=0; b=2");
    // The response's cookies come first in their order (a, c) and the caller's leftover b follows.
    // a=1 replaces the caller's a=0.
    EXPECT_EQ(merged.cookies, "a=1; c=3; b=2");
    EXPECT_EQ(merged.responseCookies, "a=1; c=3; b=2");
    EXPECT_THAT(merged.responseHeaders, HasSubstr("\r\nSet-Cookie: a=1; path=/\r\n"));
    // Header names in responseHeaders appear as "Set-Cookie", so the lower-case spelling is not
    // kept.
    EXPECT_THAT(merged.responseHeaders, Not(HasSubstr("set-cookie")));

    options.autoMergeCookies = false;
    const WinHttpResult unmerged = fetch(url, options);
    EXPECT_EQ(unmerged.cookies, "a=0; b=2");
    // With merging off, responseCookies still merges both response cookies together but leaves out
    // the caller's.
    EXPECT_EQ(unmerged.responseCookies, "a=1; c=3");

    // No cookie line at all when there is nothing to send, supplied empty or omitted.
    service().clearRequests();
    options.cookies = "";
    fetch(url, options);
    fetch(url);
    for (const SeenRequest& request : service().requests("search"))
        for (const std::string& line : request.headerLines) EXPECT_THAT(line, Not(HasSubstr("ookie")));
}

TEST_F(FetchUrlWinHttpTest, ErrorPagesAreReturnedWithTheirStatus) {
    const WinHttpResult result = fetch(service().url("search", "/t/status?code=404"));
    EXPECT_EQ(result.statusText, "404 Not Found");
    // The error page's body is returned in full alongside its status.
    EXPECT_EQ(result.text, "<html><body>page of status 404</body></html>");
    EXPECT_THAT(result.responseHeaders, ::testing::StartsWith("HTTP/1.1 404 Not Found\r\n"));
}

TEST_F(FetchUrlWinHttpTest, RedirectsAreFollowedUnlessSwitchedOff) {
    const std::string url = service().url("search", "/t/redirect?to=/t/echo");
    const WinHttpResult followed = fetch(url);
    EXPECT_EQ(followed.text, "ok");
    EXPECT_EQ(followed.statusText, "200 OK");
    // After a followed redirect, location is empty.
    EXPECT_EQ(followed.location, "");

    WinHttpOptions options;
    options.noRedirect = true;
    const WinHttpResult stopped = fetch(url, options);
    EXPECT_EQ(stopped.statusText, "302 Found");
    // With redirects off, the 302's Location and its own body "moved" are returned.
    EXPECT_EQ(stopped.location, "/t/echo");
    EXPECT_EQ(stopped.text, "moved");
}

TEST_F(FetchUrlWinHttpTest, TheLastLocationLineWins) {
    const WinHttpResult result =
        fetch(service().url("search", "/t/headers?h=Location%3A%20%2Ffirst&h=LOCATION%3A%20%2Fsecond"));
    EXPECT_EQ(result.location, "/second");
}

TEST_F(FetchUrlWinHttpTest, AddressesThatCannotBeSplitFailWith701) {
    // The cases are an unsupported scheme, a missing host, a port above 65535 and text with no
    // scheme at all. Each fails before any connection with 701 and no text.
    for (const std::string url : {"ftp://127.0.0.1/x", "http://", "http://127.0.0.1:99999/", "no address"}) {
        const WinHttpResult result = fetch(url);
        EXPECT_EQ(result.statusText, "701 解析URL地址失败!") << url;
        EXPECT_EQ(result.text, "") << url;
    }
}

TEST_F(FetchUrlWinHttpTest, CertificatesAreCheckedAndABadOneFailsTheSend) {
    EXPECT_EQ(fetch(service().url("search", "/t/echo")).statusText, "200 OK");
    for (const std::string site : {"self_signed", "expired", "mismatched"}) {
        const WinHttpResult result = fetch(service().url(site, "/t/echo"));
        EXPECT_EQ(result.statusText, "711 发送请求失败!") << site;
        EXPECT_EQ(result.text, "") << site;
        // A failed send returns no response headers at all.
        EXPECT_EQ(result.responseHeaders, "") << site;
    }
    // Without the sandbox's authority even the double's good certificate is unknown.
    EXPECT_EQ(fetchUrlWinHttp(service().url("search", "/t/echo")).statusText, "711 发送请求失败!");
}

TEST_F(FetchUrlWinHttpTest, NoListenerFailsTheSend) {
    // Nothing is expected to listen on port 1, so the connect fails and is reported as a failed
    // send, 711.
    EXPECT_EQ(fetch("http://127.0.0.1:1/").statusText, "711 发送请求失败!");
}

TEST_F(FetchUrlWinHttpTest, ASilentServerRunsIntoTheTimeout) {
    // A 4000 ms delay outlasts the 1 s timeout, which is reported as 712, not as a failed send.
    service().setFault("/t/echo", "delay", lasting(4000));
    WinHttpOptions options;
    options.timeoutSeconds = 1;
    const WinHttpResult result = fetch(service().url("search", "/t/echo"), options);
    EXPECT_EQ(result.statusText, "712 服务器未响应!");
    EXPECT_EQ(result.text, "");
}

TEST_F(FetchUrlWinHttpTest, ABodyThatBreaksOffKeepsWhatArrivedAnd713) {
    WinHttpOptions options;
    options.timeoutSeconds = 1;
    // Both faults break off after 50000 of the 100000 bytes, as the expected sizes show. A reset
    // ends the read at once, while a stall runs into the 1 s timeout. Either way the part that
    // arrived is kept with 713.
    for (const std::string kind : {"reset_mid_body", "stall_mid_body"}) {
        service().clearFaults();
        service().setFault("/t/bytes", kind);
        const WinHttpResult result = fetch(service().url("search", "/t/bytes?n=100000"), options);
        EXPECT_EQ(result.statusText, "713 读取数据失败!") << kind;
        EXPECT_EQ(result.responseBytes.size(), 50000u) << kind;
        EXPECT_EQ(result.text.size(), 50000u) << kind;
        // The headers of the broken answer are still returned.
        EXPECT_THAT(result.responseHeaders, ::testing::StartsWith("HTTP/1.1 200 OK\r\n")) << kind;
    }
}

TEST_F(FetchUrlWinHttpTest, GarbageInsteadOfAnAnswerIsNoResponse) {
    // An answer that cannot be parsed as HTTP counts as no response, 712.
    service().setFault("/t/echo", "garbage");
    EXPECT_EQ(fetch(service().url("search", "/t/echo")).statusText, "712 服务器未响应!");
}

TEST_F(FetchUrlWinHttpTest, ABodyPast64MiBIsCutThereAsAFailedRead) {
    // The body is one byte over kBodyLimit. The call keeps exactly kBodyLimit bytes and reports
    // 713, as for any broken read.
    const WinHttpResult result = fetch(service().url("plain", "/t/bytes?n=" + std::to_string(kBodyLimit + 1)));
    EXPECT_EQ(result.statusText, "713 读取数据失败!");
    EXPECT_EQ(result.responseBytes.size(), kBodyLimit);
}

TEST_F(FetchUrlWinHttpTest, TheTextStopsAtAZeroByteButTheBytesDoNot) {
    // The text ends at the zero byte placed after ten letters, while responseBytes keeps all 100
    // bytes.
    const WinHttpResult result = fetch(service().url("search", "/t/bytes?n=100&zero=10"));
    EXPECT_EQ(result.text, "abcdefghij");
    EXPECT_EQ(result.responseBytes.size(), 100u);
}

// One page request: the query the double uses to build a page, and whether the text should come
// back decoded.
struct CharsetCase {
    std::string query;
    bool decodedToUtf8;  // the text reads as UTF-8 "中文页面"
};

TEST_F(FetchUrlWinHttpTest, APageIsDecodedFromTheCharsetItsMetaTagDeclaresEarlyOn) {
    const std::vector<CharsetCase> cases = {
        {"charset=utf-8", true},
        {"charset=UTF-8&form=upper", true},
        {"charset=utf-8&form=charset", true},
        {"charset=gbk", true},
        {"charset=GB2312&form=upper", true},
        {"charset=GBK", true},
        {"charset=big5&text=%E4%B8%AD%E6%96%87%E9%A0%81%E9%9D%A2", true},
        // A declaration that starts after the first 1024 bytes does not count.
        {"charset=gbk&at=1100", false},
    };
    for (const CharsetCase& c : cases) {
        const WinHttpResult result = fetch(service().url("search", "/t/page?" + c.query));
        ASSERT_EQ(result.statusText, "200 OK") << c.query;
        // The big5 page carries traditional characters, so its expected text differs from the
        // others.
        const std::string expected = c.query.find("big5") != std::string::npos ? "中文頁面" : "中文页面";
        if (c.decodedToUtf8) {
            EXPECT_THAT(result.text, HasSubstr("<body>" + expected + "</body>")) << c.query;
        } else {
            // An undecoded page is returned as its raw bytes, here the GBK encoding of the
            // expected characters.
            EXPECT_EQ(result.text, result.responseBytes) << c.query;
            EXPECT_THAT(result.text, HasSubstr("<body>" + utf8ToGbk(expected) + "</body>")) << c.query;
        }
    }
}

TEST_F(FetchUrlWinHttpTest, AnAnswerWithoutDeclarationIsReturnedAsItsBytes) {
    // With no charset declaration the text equals the bytes as received.
    const WinHttpResult result = fetch(service().url("search", "/search?q=%61%62&page=1"));
    EXPECT_EQ(result.text, result.responseBytes);
    EXPECT_THAT(result.text, ::testing::StartsWith("{\"wlsort\""));
}

TEST_F(FetchUrlWinHttpTest, BasicCredentialsGoToTheServer) {
    // The double checks the password in its UTF-8 form (ä as %C3%A4). The Authorization header is
    // base64 of the UTF-8 bytes of "u:pä".
    const std::string url = service().url("search", "/t/auth?user=u&password=p%C3%A4");
    WinHttpOptions options;
    options.user = "u";
    options.password = "pä";
    EXPECT_EQ(fetch(url, options).text, "welcome");
    EXPECT_THAT(service().requests("search").back().headerLines,
                ::testing::Contains("Authorization: Basic " + base64Encode("u:pä")));

    options.password = "";  // both are needed
    // With an empty password no Authorization is sent and the server's 401 comes back as
    // statusText.
    EXPECT_EQ(fetch(url, options).statusText, "401 Unauthorized");
}

TEST_F(FetchUrlWinHttpTest, TheNamedProxyCarriesBothSchemesWithItsCredentials) {
    WinHttpOptions options;
    options.proxy = service().host("proxy");
    options.proxyUser = "proxy-user";
    options.proxyPassword = "proxy-pass";
    const std::string credentials = "Proxy-Authorization: Basic " + base64Encode("proxy-user:proxy-pass");

    // A plain-http target reaches the proxy as a GET with the full address, and an https one as a
    // CONNECT. Both carry the same credentials.
    const WinHttpResult plain = fetch(service().url("maker", "/yz/bb2.txt"), options);
    EXPECT_EQ(plain.text, "3.0");
    const WinHttpResult secure = fetch(service().url("search", "/t/echo"), options);
    EXPECT_EQ(secure.text, "ok");

    const std::vector<SeenRequest> atProxy = service().requests("proxy");
    ASSERT_EQ(atProxy.size(), 2u);
    EXPECT_EQ(atProxy[0].requestLine, "GET " + service().url("maker", "/yz/bb2.txt") + " HTTP/1.1");
    EXPECT_THAT(atProxy[0].headerLines, ::testing::Contains(credentials));
    EXPECT_EQ(atProxy[1].requestLine, "CONNECT " + service().host("search") + " HTTP/1.1");
    EXPECT_THAT(atProxy[1].headerLines, ::testing::Contains(credentials));
    // Inside the tunnel the server sees an ordinary request without the proxy's credentials.
    EXPECT_THAT(onlyRequest("search").headerLines,
                ElementsAre(hostLine("search"), kUserAgent, kAccept, kAcceptEncoding, kAcceptLanguage, kCacheControl));

    // proxyPassword is optional. Without it the proxy answers the plain request with 407, while
    // the tunnel for https is not opened and gives 711.
    options.proxyPassword.reset();
    EXPECT_EQ(fetch(service().url("maker", "/yz/bb2.txt"), options).statusText, "407 Proxy Authentication Required");
    EXPECT_EQ(fetch(service().url("search", "/t/echo"), options).statusText, "711 发送请求失败!");
}

TEST_F(FetchUrlWinHttpTest, AStoppedWorkerEndsARequestInFlight) {
    // The stall fault holds the request open. runStoppedWorker stops the worker once the predicate
    // sees the request has arrived, and the fetch must then end.
    service().setFault("/t/echo", "stall");
    WinHttpOptions options;
    options.timeoutSeconds = 20;  // bounds the test should the stop be missed
    EXPECT_EQ(testing::runStoppedWorker([&] { fetch(service().url("search", "/t/echo"), options); },
                                        [] { return !service().requests("search").empty(); }),
              testing::WorkerEnd::Stopped);
}

// The worker is stopped before the fetch starts, so no site records any request.
TEST_F(FetchUrlWinHttpTest, AWorkerAlreadyStoppedSendsNothing) {
    EXPECT_EQ(testing::runStoppedWorker([&] { fetch(service().url("search", "/t/echo")); }),
              testing::WorkerEnd::Stopped);
    EXPECT_TRUE(service().requests().empty());
}

TEST_F(FetchUrlWinHttpTest, TheWaitingHookRunsOnTheCallingThreadWhileTheServerIsSlow) {
    // A 300 ms delay leaves room for the hook to run at least twice before the answer arrives.
    service().setFault("/t/echo", "delay", lasting(300));
    RequestEnvironment environment = service().environment();
    int calls = 0;
    bool otherThread = false;
    const auto caller = std::this_thread::get_id();
    // The hook counts its calls and records whether any of them ran on a thread other than the
    // caller's.
    environment.whileWaiting = [&] {
        ++calls;
        otherThread |= std::this_thread::get_id() != caller;
    };
    EXPECT_EQ(fetchUrlWinHttp(service().url("search", "/t/echo"), {}, environment).text, "ok");
    EXPECT_GE(calls, 2);
    EXPECT_FALSE(otherThread);
}

}  // namespace
}  // namespace qingsun
