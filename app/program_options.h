#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qingsun {

// What the program prints and then ends with, before any window or toolkit starts.
enum class ProgramAnswer { None, Help, Version, PrintConfig, List };

struct ProgramOptions {
    bool headless = false;
    bool track = false;  // `track COMMAND ...`: rest holds the command and its options
    std::optional<std::filesystem::path> configFile;
    ProgramAnswer answer = ProgramAnswer::None;
    std::optional<std::string> listWindow;  // --list WINDOW; every window when empty
    std::vector<std::string> rest;          // headless actions, or the toolkit's options (windowed)
    std::string error;                      // set when the command line itself is malformed
};

// `track` as the first word that is not --config starts the rank tracking command line: every
// word after it but --config belongs to it. Otherwise takes --headless, --config FILE (or --config=FILE), --print-config and --list [WINDOW] from
// anywhere on the command line; --help (-h) and --version answer whatever else is written.
// Headless, the rest are actions the driver checks; windowed, the rest may only be the
// toolkit's own options (see toolkitOptionWords), anything else is an error.
ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments);

}  // namespace qingsun
