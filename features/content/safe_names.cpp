#include "features/content/safe_names.h"

#include "text/text_helpers.h"
#include "text/utf8.h"

namespace qingsun {

namespace {

// Well below the 255 bytes a Linux file name may hold, leaving room for the program's own
// additions.
constexpr std::size_t kNameLimit = 200;
constexpr std::size_t kExtensionLimit = 16;

bool unsafeByte(unsigned char byte) { return byte == '/' || byte == '\\' || byte < 0x20 || byte == 0x7F; }

}  // namespace

std::string safeName(std::string_view text, std::string_view fallback) {
    const std::string valid = sanitizeUtf8(text);
    std::string name;
    name.reserve(valid.size());
    for (std::size_t at = 0; at < valid.size();) {
        if (valid[at] == '.' && at + 1 < valid.size() && valid[at + 1] == '.') {
            // ".." and longer runs, which a path would read as the folder above.
            while (at < valid.size() && valid[at] == '.') ++at;
            name += '_';
            continue;
        }
        name += unsafeByte(static_cast<unsigned char>(valid[at])) ? '_' : valid[at];
        ++at;
    }
    name = truncateUtf8(std::string(trimSpaces(name)), kNameLimit);
    if (name.empty() || name == ".") return fallback.empty() ? std::string() : safeName(fallback, {});
    return name;
}

std::string safeExtension(std::string_view address) {
    return truncateUtf8(safeName(textAfterLast(address, "."), {}), kExtensionLimit);
}

std::string pictureFileName(int number, std::string_view address) {
    std::string name = zeroPad(std::to_string(number), 3);
    if (const std::string extension = safeExtension(address); !extension.empty()) name += "." + extension;
    return name;
}

}  // namespace qingsun
