#pragma once

#include <string>

#include "net/request_environment.h"
#include "settings/config.h"

namespace qingsun {

// The submitter's address as the configured lookup page writes it: the text between its first
// "<center>" and the next "</center>", stored with every report as it is. "" when no page is
// configured, it cannot be fetched or either marker is missing.
std::string lookupPublicIp(const Config& config, const RequestEnvironment& network);

}  // namespace qingsun
