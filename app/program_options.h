#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/config.h"

namespace qingsun {

struct ProgramOptions {
    bool headless = false;
    std::optional<std::string> configFile;
    std::vector<std::string> rest;  // headless actions, or what the toolkit may take
    std::string error;              // set when the command line itself is malformed
};

// Takes --headless and --config FILE (or --config=FILE) from anywhere on the command line.
ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments);

// The named file, else the per-user file when it exists, else an empty configuration (every
// host empty: the features that need one show empty results).
ConfigLoad loadProgramConfig(const ProgramOptions& options);

}  // namespace qingsun
