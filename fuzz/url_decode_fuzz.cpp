// Percent-decoding of server answers: never crashes, always yields valid UTF-8, and undoes
// percent-encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/url_codec.h"
#include "text/utf8.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using qingsun::Charset;
    using qingsun::SafeBytes;
    using qingsun::sanitizeUtf8;

    for (const Charset charset : {Charset::Utf8, Charset::Gbk}) {
        const std::string decoded = qingsun::urlDecode(text, charset);
        check(sanitizeUtf8(decoded) == decoded);
        check(decoded.size() <= text.size() * 3);
    }

    // Every byte escaped, then decoded: the valid UTF-8 form of the text, without zero bytes.
    std::string withoutZeros(text);
    std::erase(withoutZeros, '\0');
    const std::string expected = sanitizeUtf8(withoutZeros);
    check(qingsun::urlDecode(qingsun::urlEncode(text, Charset::Utf8), Charset::Utf8) == expected);
    check(qingsun::urlDecode(qingsun::urlEncode(text, Charset::Utf8, SafeBytes::Keep), Charset::Utf8) == expected);
    return 0;
}
