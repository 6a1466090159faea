#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// Whether a program called `name` can be run from one of the folders of a PATH-style list.
bool findExecutable(std::string_view name, std::string_view searchPath);

// The file: address of an absolute path. Characters that would end or change the path
// (space, '%', '#', '?', controls) are escaped; other UTF-8 text stays readable.
std::string fileUrl(std::string_view path);

}  // namespace qingsun
