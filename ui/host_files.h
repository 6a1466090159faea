#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// Whether the program file in `programFolder` is an installed one: the folder is the install's
// folder for programs or a system one (/usr/bin …), or the shipped profiles lie where an
// install puts them beside it (../share/qingsun). A build tree or a copy elsewhere is not.
bool installedProgramFolder(std::string_view programFolder);

// Where files go when the configuration names no folder: the per-user data folder
// ($XDG_DATA_HOME/qingsun, or ~/.local/share/qingsun) for an installed program, whoever runs
// it (root may write into /usr/bin, but must not); otherwise the program's own folder when it
// is writable (a build tree, a portable copy), and the data folder when it is not. Never ends
// in "/".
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
