#include "net/url_parts.h"

#include <gtest/gtest.h>

namespace qingsun {
namespace {

struct UrlCase {
    std::string_view url;
    std::string_view host, hostWithPort;
    int port;
    std::string_view path;
};

TEST(UrlParts, SplitsAnAddress) {
    const UrlCase cases[] = {
        {"https://Rate.Example.com/list_detail_rate.htm?itemId=1&x=2", "rate.example.com", "rate.example.com", 443,
         "/list_detail_rate.htm?itemId=1&x=2"},
        {"http://127.0.0.1:8080/feedRateList.htm", "127.0.0.1", "127.0.0.1:8080", 8080, "/feedRateList.htm"},
        {"HTTPS://A.COM", "a.com", "a.com", 443, "/"},
        {"a.com/x/y", "a.com", "a.com", 80, "/x/y"},
        {"a.com:8443", "a.com", "a.com:8443", 8443, "/"},
        {"https://a.com:9/", "a.com", "a.com:9", 9, "/"},
        // A query straight after the host belongs to the path, not to the host.
        {"http://a.com?q=1", "a.com", "a.com", 80, "/?q=1"},
        // The fragment is never sent.
        {"http://a.com/p#top", "a.com", "a.com", 80, "/p"},
        // A port that is not a number leaves the scheme's default.
        {"http://a.com:/p", "a.com", "a.com:", 80, "/p"},
        {"https://a.com:x/p", "a.com", "a.com:x", 443, "/p"},
        {"http://a.com:70000/p", "a.com", "a.com:70000", 80, "/p"},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(std::string(c.url));
        EXPECT_EQ(urlHost(c.url), c.host);
        EXPECT_EQ(urlHost(c.url, true), c.hostWithPort);
        EXPECT_EQ(urlPort(c.url), c.port);
        EXPECT_EQ(urlPath(c.url), c.path);
    }
}

}  // namespace
}  // namespace qingsun
