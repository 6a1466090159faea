#include "text/code_page.h"

#include "text/charset_converter.h"
#include "text/utf8.h"

namespace qingsun {
namespace {

constexpr const char* kCodePage = "CP936";
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";

std::string_view untilZero(std::string_view text) { return text.substr(0, text.find('\0')); }

bool isGbkLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool isGbkTrail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

}  // namespace

std::string gbkToUtf8(std::string_view gbk) {
    std::string_view input = untilZero(gbk);
    std::string out;
    out.reserve(input.size() * 3 / 2);
    // glibc always ships CP936; on an installation without it every conversion gives nothing.
    CharsetConverter converter("UTF-8", kCodePage);
    for (;;) {
        const CharsetConverter::Stop stop = converter.convert(input, out);
        if (stop == CharsetConverter::Stop::Done) break;
        out.append(kUtf8Replacement);
        if (stop == CharsetConverter::Stop::Incomplete) break;
        // A well-formed but unmapped pair counts as one character; anything else drops one byte.
        const bool pair = input.size() >= 2 && isGbkLead(static_cast<unsigned char>(input[0])) &&
                          isGbkTrail(static_cast<unsigned char>(input[1]));
        input.remove_prefix(pair ? 2 : 1);
    }
    return out;
}

std::string utf8ToGbk(std::string_view utf8) {
    // Valid UTF-8 first, so that every stop below is a character GBK cannot hold.
    const std::string clean = sanitizeUtf8(untilZero(utf8));
    std::string_view input = clean;
    std::string out;
    out.reserve(input.size());
    CharsetConverter converter(kCodePage, "UTF-8");
    for (;;) {
        const CharsetConverter::Stop stop = converter.convert(input, out);
        if (stop == CharsetConverter::Stop::Done) break;
        out.push_back('?');
        if (stop == CharsetConverter::Stop::Incomplete) break;
        input.remove_prefix(decodeUtf8(input, 0).length);
    }
    return out;
}

}  // namespace qingsun
