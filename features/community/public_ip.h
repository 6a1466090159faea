#pragma once

#include <cstddef>
#include <string>

#include "net/request_environment.h"
#include "settings/config.h"

namespace qingsun {

// What the configured lookup page said of the submitter's address.
struct PublicIpLookup {
    // False when a page is configured and gave no answer at all (down, silent, cut off, or the
    // wait stopped); the text is then "".
    bool answered = true;
    // The text between the page's first "<center>" and the next "</center>", stored with every
    // report as it is; "" when no page is configured or either marker is missing.
    std::string text;
    // Why no answer came (refused, silent past its bound, cut off); "" when one came.
    std::string failure;
    // What was cut from an over-long answer, for the user; "" when nothing was.
    std::string cut;
};

// Only the head of the lookup page is looked at, and an address is at most this long: a page
// of any length must not make the report too long to store.
inline constexpr std::size_t kLookupPageLimit = 64 * 1024;
inline constexpr std::size_t kAddressTextLimit = 255;

PublicIpLookup lookupPublicIp(const Config& config, const RequestEnvironment& network);

}  // namespace qingsun
