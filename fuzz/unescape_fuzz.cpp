// Unescaping of reputation answers: never crashes, and valid UTF-8 in gives valid UTF-8 out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "features/lookups/unescape.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string result = qingsun::unescapeText(text);
    if (qingsun::sanitizeUtf8(text) == text && qingsun::sanitizeUtf8(result) != result) std::abort();
    return 0;
}
