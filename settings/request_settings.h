#pragma once

#include <string>

#include "net/request_environment.h"
#include "settings/config.h"

namespace qingsun {

// The environment a configuration asks for: the system's CAs plus its tls.ca_file, loaded once,
// the hosts whose certificates go unchecked (tls.lenient_hosts) and a connection cache of its
// own. A CA file that cannot be used leaves the system's alone and is described in error.
RequestEnvironment makeRequestEnvironment(const Config& config, std::string& error);

}  // namespace qingsun
