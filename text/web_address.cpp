#include "text/web_address.h"

#include "text/text_helpers.h"

namespace qingsun {

bool isWebAddress(std::string_view text) {
    std::size_t rest = 0;
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (findText(text.substr(0, scheme.size()), scheme, 0, LetterCase::Ignore) == 0) rest = scheme.size();
    if (rest == 0 || rest == text.size()) return false;
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace qingsun
