#pragma once

#include <string>

namespace qingsun {

struct Config;

// The history file: history.path when the configuration names one, else history.sqlite in the
// per-user data folder, where an installed program may write.
std::string historyFilePath(const Config& config);

}  // namespace qingsun
