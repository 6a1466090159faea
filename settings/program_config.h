#pragma once

#include <filesystem>
#include <optional>

#include "settings/config.h"

namespace qingsun {

// The configuration the program runs with. The built-in production profile is the base; one
// file is laid over it key by key: the keys the file sets win, the others keep the built-in
// values (so a file that only names a database still searches the marketplace, and a host
// written as "" is switched off). The file is the named one (--config), else
// defaultConfigPath() when something exists there; with neither, the built-in profile alone.
// A named file that is missing, and a default one that cannot be read, are errors.
ConfigLoad loadProgramConfig(const std::optional<std::filesystem::path>& namedFile, const char* xdgConfigHome,
                             const char* home);

}  // namespace qingsun
