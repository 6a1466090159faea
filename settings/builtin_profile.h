#pragma once

#include <string_view>

#include "settings/config.h"

namespace qingsun {

// How messages and --print-config name the values that come from the built-in profile.
inline constexpr std::string_view kBuiltInProfileName = "built-in production profile";

// config/production.toml as it was when the program was built.
std::string_view builtInProfileText();

// The built-in production profile, parsed: every key has a value and an origin.
ConfigLoad builtInConfig();

}  // namespace qingsun
