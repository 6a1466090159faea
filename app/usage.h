#pragma once

#include <string>

namespace qingsun {

// What --help prints: every option and every headless action, one line each.
std::string usageText();

// What --version prints: the program's name and the project's version.
std::string versionText();

}  // namespace qingsun
