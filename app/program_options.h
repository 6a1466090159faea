#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qingsun {

struct ProgramOptions {
    bool headless = false;
    std::optional<std::string> configFile;
    std::vector<std::string> rest;  // headless actions, or what the toolkit may take
    std::string error;              // set when the command line itself is malformed
};

// Takes --headless and --config FILE (or --config=FILE) from anywhere on the command line.
ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments);

}  // namespace qingsun
