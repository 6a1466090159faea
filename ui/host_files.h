#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// The folder that holds the program file when it is writable (a portable copy), otherwise
// the per-user data folder ($XDG_DATA_HOME/qingsun, or ~/.local/share/qingsun) of an
// installed program. Never ends in "/".
std::string outputDirectoryFor(std::string_view programFolder);

struct OutputFolder {
    std::string path;
    std::string error;  // why the folder could not be made; empty when it is there
};

// Where the program writes its files: the configured folder, created when missing (a folder
// that cannot be made is reported, never silently replaced); without one, outputDirectoryFor,
// with the reason when the data folder it falls back to cannot be made.
OutputFolder chooseOutputFolder(std::string_view configured, std::string_view programFolder);

// $XDG_DATA_HOME/qingsun, or ~/.local/share/qingsun (/tmp/qingsun without a home); created
// when missing. Never ends in "/".
std::string userDataFolder();

// The folder that holds the running program file.
std::string runningProgramFolder();

// Creates one folder; false when it exists already or its parent does not.
bool createFolder(std::string_view path);

}  // namespace qingsun
