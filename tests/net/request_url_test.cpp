#include "net/request_url.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qingsun {

void PrintTo(const RequestUrl& url, std::ostream* out) {
    *out << (url.secure ? "https " : "http ") << url.host << " " << url.port << " " << url.target;
}

namespace {

// The forgiving rules of the routine that connects by host and port itself, and the strict
// rules of the other two.
constexpr UrlRules kForgiving{.schemeLessIsHttp = true, .lowerCaseHost = true, .badPortIsDefault = true};
constexpr UrlRules kStrict{};

struct UrlCase {
    std::string_view url;
    std::optional<RequestUrl> forgiving, strict;
};

TEST(RequestUrl, ReadsAddressesUnderEachRoutinesRules) {
    const std::nullopt_t none = std::nullopt;
    const UrlCase cases[] = {
        {"https://Rate.Example.com/list_detail_rate.htm?itemId=1&x=2",
         RequestUrl{true, "rate.example.com", 443, "/list_detail_rate.htm?itemId=1&x=2"},
         RequestUrl{true, "Rate.Example.com", 443, "/list_detail_rate.htm?itemId=1&x=2"}},
        {"http://127.0.0.1:8080/feedRateList.htm", RequestUrl{false, "127.0.0.1", 8080, "/feedRateList.htm"},
         RequestUrl{false, "127.0.0.1", 8080, "/feedRateList.htm"}},
        {"HTTPS://A.COM", RequestUrl{true, "a.com", 443, "/"}, RequestUrl{true, "A.COM", 443, "/"}},
        {"a.com/x/y", RequestUrl{false, "a.com", 80, "/x/y"}, none},
        {"a.com:8443", RequestUrl{false, "a.com", 8443, "/"}, none},
        {"https://a.com:9/", RequestUrl{true, "a.com", 9, "/"}, RequestUrl{true, "a.com", 9, "/"}},
        // A query straight after the host belongs to the path, not to the host.
        {"http://a.com?q=1", RequestUrl{false, "a.com", 80, "/?q=1"}, RequestUrl{false, "a.com", 80, "/?q=1"}},
        // An address inside the query of a scheme-less one is not where the host comes from.
        {"a.com/r?u=http://b.com/x", RequestUrl{false, "a.com", 80, "/r?u=http://b.com/x"}, none},
        {"A.com?u=https://b.com", RequestUrl{false, "a.com", 80, "/?u=https://b.com"}, none},
        // The fragment is never sent.
        {"http://a.com/p#top", RequestUrl{false, "a.com", 80, "/p"}, RequestUrl{false, "a.com", 80, "/p"}},
        {"http://[::1]/x?y#z?w", RequestUrl{false, "[::1]", 80, "/x?y"}, RequestUrl{false, "[::1]", 80, "/x?y"}},
        // A port that is not a number from 1 to 65535 leaves the scheme's default, or refuses.
        {"http://a.com:/p", RequestUrl{false, "a.com", 80, "/p"}, RequestUrl{false, "a.com", 80, "/p"}},
        {"https://a.com:x/p", RequestUrl{true, "a.com", 443, "/p"}, none},
        {"http://a.com:70000/p", RequestUrl{false, "a.com", 80, "/p"}, none},
        {"http://a.com:0/p", RequestUrl{false, "a.com", 80, "/p"}, none},
        // User information is dropped; the path goes out as written.
        {"http://u:p@Shop.Example.com:81/a/../b?c=1", RequestUrl{false, "shop.example.com", 81, "/a/../b?c=1"},
         RequestUrl{false, "Shop.Example.com", 81, "/a/../b?c=1"}},
        {"HtTpS://[::1]:8443", RequestUrl{true, "[::1]", 8443, "/"}, RequestUrl{true, "[::1]", 8443, "/"}},
        {"https://a.com/p?", RequestUrl{true, "a.com", 443, "/p?"}, RequestUrl{true, "a.com", 443, "/p?"}},
        // Spaces stay for the request line's escaping; a control character is escaped here.
        {"http://a.com/t?q=连衣裙 夏", RequestUrl{false, "a.com", 80, "/t?q=连衣裙 夏"},
         RequestUrl{false, "a.com", 80, "/t?q=连衣裙 夏"}},
        {"http://a.com/a\tb\r\n", RequestUrl{false, "a.com", 80, "/a%09b%0D%0A"},
         RequestUrl{false, "a.com", 80, "/a%09b%0D%0A"}},
        // Nothing to connect to.
        {"ftp://127.0.0.1/x", none, none},
        {"no address", none, none},
        {"http://", none, none},
        {"https:///search?q=1", none, none},
        {"http:/a.com/x", none, none},
        {"http://:80/yz", none, none},
        {"http://[::1/", none, none},
        {"http://a b.com/", none, none},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(std::string(c.url));
        EXPECT_EQ(parseRequestUrl(c.url, kForgiving), c.forgiving);
        EXPECT_EQ(parseRequestUrl(c.url, kStrict), c.strict);
    }
}

TEST(RequestUrl, TheWireAddressEscapesTheTargetAndLeavesTheFragmentHome) {
    EXPECT_EQ(wireUrl(RequestUrl{true, "[::1]", 8443, "/t?q=连 %41#top"}), "https://[::1]:8443/t?q=%E8%BF%9E%20%41");
    EXPECT_EQ(wireUrl(RequestUrl{false, "a.com", 80, "?x"}), "http://a.com:80/?x");
}

}  // namespace
}  // namespace qingsun
