#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace qingsun {

// A configuration file is small; anything of this size or more is refused unread.
inline constexpr std::size_t kConfigFileLimit = 1024 * 1024;

struct ConfigFileText {
    std::optional<std::string> text;
    std::string error;  // "FILE: is a folder, not a file" and the like when text is empty
};

// The bytes of a configuration file. Only a regular file under kConfigFileLimit is read: a
// folder, device, fifo or socket is refused before it is opened for reading (a fifo would block
// and /dev/zero never ends), and at most one byte past the limit is read, so a file that grows
// after the check is refused too.
ConfigFileText readConfigFileText(const std::filesystem::path& file);

// For a file or folder the configuration names: "" when nothing is there yet or it is of the
// kind wanted, else what it is ("is a fifo, not a file"). Looked at without being opened.
std::string namedPathProblem(const std::filesystem::path& path, bool folder);

}  // namespace qingsun
