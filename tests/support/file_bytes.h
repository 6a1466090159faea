#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qingsun::testing {

// The whole file as bytes; "" when it cannot be read.
inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace qingsun::testing
