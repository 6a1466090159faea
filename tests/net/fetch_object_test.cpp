/*
 * Tests fetchUrlObject against a double process that records every request each named site
 * receives. Each test checks both the request as it arrived (request line and header lines in
 * order) and the ObjectResult fields the call fills in. The fixture's fetch passes the double's
 * environment so its good certificate is accepted. Calls that omit that environment, or pass a
 * modified copy of it, test certificate checking and the lenient host list. Failures of any kind
 * show as status 0 with an empty body, while the cookie text is still tidied.
 */
#include "net/fetch_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "text/base64.h"
#include "tests/support/double_process.h"

namespace qingsun {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The last of the four default header lines added when the caller gives no header set. It must
// match both result.headers and the line the server recorded.
constexpr const char* kUserAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

class FetchUrlObjectTest : public DoubleTest {
protected:
    // Every fixture call goes through the double's environment. Without it even the double's good
    // certificate fails, as ABadCertificateFailsTheSend shows.
    ObjectResult fetch(const std::string& url, const ObjectOptions& options = {}) const {
        return fetchUrlObject(url, options, service().environment());
    }
};

TEST_F(FetchUrlObjectTest, AnAddressAloneSendsFourDefaultHeaders) {
    // onlyRequest later expects exactly one recorded request at this site, so each test here makes
    // a single fetch per site unless it clears the record first.
    const std::string url = service().url("search", "/t/echo?x=1");
    const ObjectResult result = fetch(url);
    EXPECT_EQ(result.body, "ok");
    EXPECT_EQ(result.status, 200);
    // result.headers echoes the built header text joined by CRLF with no trailing CRLF. Referer is
    // the requested URL itself.
    EXPECT_EQ(result.headers, "Accept: */*\r\nReferer: " + url + "\r\nAccept-Language: zh-cn\r\n" + kUserAgent);
    const SeenRequest request = onlyRequest("search");
    EXPECT_EQ(request.requestLine, "GET /t/echo?x=1 HTTP/1.1");
    // Host comes first, then the four defaults in the same order they take in result.headers.
    EXPECT_THAT(request.headerLines, ElementsAre("Host: " + service().host("search"), "Accept: */*",
                                                 "Referer: " + url, "Accept-Language: zh-cn", kUserAgent));
}

TEST_F(FetchUrlObjectTest, AServiceHeaderSetGoesOutUnchangedAndSplitAtTheFirstColon) {
    const std::string host = service().host("reputation");
    // A full header set ending in a blank line. The result echoes it byte for byte, so its
    // presence stops any default from being appended.
    const std::string headers = "Host: " + host +
                                "\r\nAccept: application/json\r\nOrigin: https://" + host +
                                "\r\nUser-Agent: Chrome/67\r\nContent-Type: application/x-www-form-urlencoded; charset=UTF-8"
                                "\r\nReferer: https://" + host + "/credit2\r\nAccept-Language: zh-CN,zh;q=0.9\r\n\r\n";
    ObjectOptions options;
    options.method = HttpMethod::Post;
    options.body = "account=x";
    options.headers = headers;
    // The cookie text is sent as a Cookie line placed right after Host, ahead of the caller's
    // other lines.
    options.cookies = "k=v";
    const ObjectResult result = fetch(service().url("reputation", "/t/echo-body"), options);
    EXPECT_EQ(result.body, "account=x");
    EXPECT_EQ(result.headers, headers);  // nothing appended
    const SeenRequest request = onlyRequest("reputation");
    EXPECT_EQ(request.requestLine, "POST /t/echo-body HTTP/1.1");
    // The caller's Host line takes the place of curl's own at the top; the cookie header is set
    // before the caller's other lines.
    EXPECT_THAT(request.headerLines,
                ElementsAre("Host: " + host, "Cookie: k=v", "Accept: application/json", "Origin: https://" + host,
                            "User-Agent: Chrome/67", "Content-Type: application/x-www-form-urlencoded; charset=UTF-8",
                            "Referer: https://" + host + "/credit2", "Accept-Language: zh-CN,zh;q=0.9",
                            "Content-Length: 9"));
}

TEST_F(FetchUrlObjectTest, AHeaderSetTwiceByNameKeepsTheLastValue) {
    ObjectOptions options;
    // Names compare without regard to case and the spaces around name and value are trimmed. So
    // "x-test : 2 " goes out as "x-test: 2" and replaces the earlier X-Test line, while the line
    // without a colon is dropped.
    options.headers = "X-Test: 1\r\nx-test : 2 \r\nNo colon here";
    fetch(service().url("search", "/t/echo"), options);
    const std::vector<std::string> lines = onlyRequest("search").headerLines;
    EXPECT_THAT(lines, Contains("x-test: 2"));
    EXPECT_THAT(lines, Not(Contains("X-Test: 1")));
    EXPECT_THAT(lines, Not(Contains(HasSubstr("No colon"))));
}

TEST_F(FetchUrlObjectTest, AMethodOutsideTheListGets) {
    // What a cast from stored data could make of a number past the list.
    for (const int method : {9, -2}) {
        service().clearRequests();
        ObjectOptions options;
        // Out-of-range numbers cast into the enum must still produce a GET rather than an odd verb
        // or a failure.
        options.method = static_cast<HttpMethod>(method);
        fetch(service().url("search", "/t/echo"), options);
        EXPECT_EQ(onlyRequest("search").requestLine, "GET /t/echo HTTP/1.1");
    }
}

TEST_F(FetchUrlObjectTest, BodyBytesWinOverTheTextBody) {
    ObjectOptions options;
    options.method = HttpMethod::Put;
    options.body = "text";
    // The explicit length 3 keeps the embedded zero byte. The echoed body proves bodyBytes
    // replaces body and is sent whole.
    options.bodyBytes = std::string("b\0y", 3);
    EXPECT_EQ(fetch(service().url("search", "/t/echo-body"), options).body, std::string("b\0y", 3));
    EXPECT_EQ(onlyRequest("search").requestLine, "PUT /t/echo-body HTTP/1.1");
}

TEST_F(FetchUrlObjectTest, TheResponsesCookiesMergeIntoTheCallersText) {
    // The query carries a percent-encoded set-cookie header for the double to return, with a path
    // attribute.
    const std::string url = service().url("search", "/t/headers?h=set-cookie%3A%20a%3D1%3B%20path%3D%2F");
    ObjectOptions options;
    options.cookies = "a=0; b=2";
    const ObjectResult merged = fetch(url, options);
    // The response's a=1 replaces the caller's a=0 and b=2 is kept. The path attribute never
    // reaches the cookie text.
    EXPECT_EQ(merged.cookies, "a=1; b=2");
    EXPECT_EQ(merged.responseCookies, "a=1; b=2");
    EXPECT_THAT(merged.responseHeaders, HasSubstr("Set-Cookie: a=1; path=/\r\n"));
    // responseHeaders holds the header lines only, without the status line.
    EXPECT_THAT(merged.responseHeaders, Not(HasSubstr("HTTP/1.1")));

    options.autoMergeCookies = false;
    const ObjectResult unmerged = fetch(url, options);
    // With merging off, cookies keeps the caller's text as given and responseCookies holds only
    // what the response set.
    EXPECT_EQ(unmerged.cookies, "a=0; b=2");
    EXPECT_EQ(unmerged.responseCookies, "a=1");
    EXPECT_EQ(fetch(url).responseCookies, "a=1");
}

TEST_F(FetchUrlObjectTest, AFailureLeavesEverythingEmptyButStillTidiesTheCookies) {
    ObjectOptions options;
    // Spaces around names and values and inside a value are removed: "a = 1 ;b=x y" becomes "a=1;
    // b=xy". The tidied text is returned even though the send fails.
    options.cookies = "a = 1 ;b=x y";
    // Nothing is expected to listen on port 1 of the loopback address, so the connection itself
    // fails.
    const ObjectResult result = fetch("http://127.0.0.1:1/", options);
    EXPECT_EQ(result.body, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.responseHeaders, "");
    EXPECT_EQ(result.responseCookies, "a=1; b=xy");
    EXPECT_EQ(result.cookies, "a=1; b=xy");
}

TEST_F(FetchUrlObjectTest, ABadCertificateFailsTheSend) {
    // Each of these sites presents a certificate that verification rejects, so all of them give
    // status 0 and an empty body.
    for (const std::string site : {"self_signed", "expired", "mismatched"}) {
        const ObjectResult result = fetch(service().url(site, "/t/echo"));
        EXPECT_EQ(result.body, "") << site;
        EXPECT_EQ(result.status, 0) << site;
    }
    EXPECT_EQ(fetch(service().url("search", "/t/echo")).body, "ok");
    // Without the sandbox's authority even the double's good certificate is unknown.
    EXPECT_EQ(fetchUrlObject(service().url("search", "/t/echo")).body, "");
    // The rejected site recorded nothing, so the check ends the send before any request line goes
    // out. Search saw only the fixture call, since the unverified call never arrived.
    EXPECT_TRUE(service().requests("self_signed").empty());
    EXPECT_EQ(service().requests("search").size(), 1u);
}

TEST_F(FetchUrlObjectTest, AListedHostAndPortKeepsAnyCertificate) {
    const std::string mismatched = service().host("mismatched");
    // Keeps the text after the first colon of the host string, that is the port the mismatched
    // site listens on.
    const std::string mismatchedPort = mismatched.substr(mismatched.find(':') + 1);
    RequestEnvironment lenient = service().environment();
    // Entries are host:port pairs. "LOCALHOST" still matching a fetch to "localhost" shows the
    // host is compared without regard to case.
    lenient.lenientHosts = {service().host("self_signed"), "LOCALHOST:" + mismatchedPort};
    EXPECT_EQ(fetchUrlObject(service().url("self_signed", "/t/echo"), {}, lenient).body, "ok");
    EXPECT_EQ(fetchUrlObject(service().url("expired", "/t/echo"), {}, lenient).body, "") << "a port not listed";
    // The same mismatched server passes when reached as localhost with the listed port, but fails
    // when reached through the address service().url gives.
    EXPECT_EQ(fetchUrlObject("https://localhost:" + mismatchedPort + "/t/echo", {}, lenient).body, "ok");
    EXPECT_EQ(fetchUrlObject(service().url("mismatched", "/t/echo"), {}, lenient).body, "") << "a host not listed";

    // Within the listed host a redirect is followed; out of it to another unchecked host it is not.
    const std::string home = service().url("self_signed", "/t/redirect?to=/t/echo");
    EXPECT_EQ(fetchUrlObject(home, {}, lenient).body, "ok");
    service().clearRequests();
    const std::string away = service().url("self_signed", "/t/redirect?to=" + service().url("expired", "/t/echo"));
    EXPECT_EQ(fetchUrlObject(away, {}, lenient).body, "");
    // Only the redirecting request reached self_signed, and the target on the unlisted expired
    // site received nothing.
    EXPECT_EQ(service().requests("self_signed").size(), 1u);
    EXPECT_TRUE(service().requests("expired").empty());
}

TEST_F(FetchUrlObjectTest, ErrorStatusesAndRedirects) {
    const ObjectResult missing = fetch(service().url("search", "/t/status?code=404"));
    EXPECT_EQ(missing.status, 404);
    // An error status still returns the server's page as the body.
    EXPECT_THAT(missing.body, HasSubstr("404"));

    const std::string url = service().url("search", "/t/redirect?to=/t/echo");
    EXPECT_EQ(fetch(url).body, "ok");
    ObjectOptions options;
    options.noRedirect = true;
    const ObjectResult stopped = fetch(url, options);
    // With redirects off, the 302 itself comes back and its Location header stays readable in
    // responseHeaders.
    EXPECT_EQ(stopped.status, 302);
    EXPECT_THAT(stopped.responseHeaders, HasSubstr("Location: /t/echo\r\n"));
}

TEST_F(FetchUrlObjectTest, TimeoutsAndBrokenBodiesGiveAnEmptyBody) {
    ObjectOptions options;
    options.timeoutSeconds = 1;
    // A 4000 ms delay outlasts the 1 s timeout, so the call ends with status 0.
    service().setFault("/t/echo", "delay", lasting(4000));
    EXPECT_EQ(fetch(service().url("search", "/t/echo"), options).status, 0);

    // Unlike fetchUrlWinHttp, a body cut off mid-way yields an empty body here, not the part that
    // arrived.
    service().setFault("/t/bytes", "reset_mid_body");
    const ObjectResult broken = fetch(service().url("search", "/t/bytes?n=10000"), options);
    EXPECT_EQ(broken.body, "");
    EXPECT_EQ(broken.status, 0);
}

TEST_F(FetchUrlObjectTest, ProxyCredentialsGoToTheProxyAlone) {
    ObjectOptions options;
    options.proxy = service().host("proxy");
    options.proxyUser = "proxy-user";
    options.proxyPassword = "proxy-pass";
    // Basic credentials are "user:password" in base64. The same expected line must appear on both
    // proxy requests.
    const std::string credentials = "Proxy-Authorization: Basic " + base64Encode("proxy-user:proxy-pass");
    EXPECT_EQ(fetch(service().url("search", "/t/echo"), options).body, "ok");
    EXPECT_EQ(fetch(service().url("maker", "/yz/bb2.txt"), options).body, "3.0");

    const std::vector<SeenRequest> atProxy = service().requests("proxy");
    ASSERT_EQ(atProxy.size(), 2u);
    // The https search site is reached through a CONNECT tunnel. Its own recorded request carries
    // no Proxy- header, because the credentials stop at the proxy.
    EXPECT_EQ(atProxy[0].requestLine, "CONNECT " + service().host("search") + " HTTP/1.1");
    EXPECT_THAT(atProxy[0].headerLines, Contains(credentials));
    EXPECT_THAT(atProxy[1].headerLines, Contains(credentials));
    EXPECT_THAT(onlyRequest("search").headerLines, Not(Contains(HasSubstr("Proxy-"))));

    options.proxyAuthMode = 0;
    // With proxyAuthMode 0 the proxy refuses the request and the 407 is returned as the status.
    EXPECT_EQ(fetch(service().url("maker", "/yz/bb2.txt"), options).status, 407);
}

}  // namespace
}  // namespace qingsun
