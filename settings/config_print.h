#pragma once

#include <string>

#include "settings/config.h"

namespace qingsun {

// The configuration in effect as TOML, every key in the shipped profiles' order, each followed
// by a comment naming where its value came from. Passwords and the review token are never
// shown: their lines are comments that only say "(set)" or "(empty)", so the text still loads
// as a configuration and cannot pass a placeholder off as a password.
std::string printableConfig(const Config& config, const ConfigOrigins& origins);

}  // namespace qingsun
