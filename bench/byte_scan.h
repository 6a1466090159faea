#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace qingsun::bench {

// The memchr-speed baseline: how often a byte occurs, found the fastest way the C library knows.
inline std::size_t countByte(std::string_view text, char byte) {
    std::size_t count = 0;
    for (const char* at = text.data();
         (at = static_cast<const char*>(std::memchr(at, byte, text.data() + text.size() - at))); ++at) {
        ++count;
    }
    return count;
}

}  // namespace qingsun::bench
