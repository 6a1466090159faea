#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// The folder that holds the program file when it is writable (a portable copy), otherwise
// the per-user data folder ($XDG_DATA_HOME/qingsun, or ~/.local/share/qingsun) of an
// installed program. Never ends in "/".
std::string outputDirectoryFor(std::string_view programFolder);

// The folder that holds the running program file.
std::string runningProgramFolder();

// Creates one folder; false when it exists already or its parent does not.
bool createFolder(std::string_view path);

// Creates or replaces the file with the bytes. The bytes go to a temporary file beside it
// that is renamed over the target, so a crash never leaves half a file.
bool writeFileAtomically(std::string_view path, std::string_view bytes);

}  // namespace qingsun
