#pragma once

#include <chrono>
#include <string>
#include <optional>
#include <string_view>

#include "net/request_environment.h"

namespace qingsun {

// A plain GET over HTTP/1.0 (HTTPS when the address says so) that sends only "Accept: */*"
// and keeps no cache; the body bytes, or empty when nothing could be read or the server
// answered with an error status. Up to five redirects are followed, each to an http or https
// address; a sixth, or one to another scheme, gives nothing. Certificates are checked against
// the environment's store.
// Connecting may take 10 s, the line may fall silent for 30 s, and the whole read may take
// `deadline` (a minute unless given): a picture or a notice trickled a byte at a time is given up.
std::string readUrl(std::string_view address, const RequestEnvironment& environment = {},
                    std::optional<std::chrono::milliseconds> deadline = std::nullopt);

}  // namespace qingsun
