// Cookie text from hostile headers: collecting and merging never crash and keep their form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "net/cookies.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The old cookie text, a line feed, then the new one (or a header block).
    const std::size_t split = input.find('\n');
    std::string oldCookies(input.substr(0, split));
    std::string newCookies(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));

    const std::string collected = qingsun::cookiesFromHeaders(newCookies);
    check(!collected.ends_with("; "));

    std::string jar = oldCookies;
    std::string received = newCookies;
    const std::string merged = qingsun::mergeCookies(jar, received);
    check(jar == merged);
    check(received.find(' ') == std::string::npos);
    check(!merged.starts_with(' '));
    // No deletion marker survives and no item appears twice (an empty last item may leave
    // the text ending in "; ").
    std::set<std::string_view> seen;
    std::string_view rest = merged;
    for (bool more = !merged.empty(); more;) {
        const std::size_t end = rest.find("; ");
        const std::string_view item = rest.substr(0, end);
        check(!item.ends_with("=deleted"));
        check(item.find(' ') == std::string_view::npos);
        check(seen.insert(item).second);
        more = end != std::string_view::npos;
        if (more) rest = rest.substr(end + 2);
    }
    std::string again = collected;
    qingsun::mergeCookies(jar, again);
    return 0;
}
