#pragma once

#include <string>
#include <string_view>

#include "net/request_environment.h"

namespace qingsun {

// A plain GET over HTTP/1.0 (HTTPS when the address says so) that sends only "Accept: */*"
// and keeps no cache; the body bytes, or empty when nothing could be read or the server
// answered with an error status. Up to five redirects are followed, each to an http or https
// address; a sixth, or one to another scheme, gives nothing. Certificates are checked against
// the environment's store.
std::string readUrl(std::string_view address, const RequestEnvironment& environment = {});

}  // namespace qingsun
