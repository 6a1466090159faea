#include "data/charset_decode.h"

#include <iconv.h>

#include <cerrno>

#include "data/regex_object.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace qingsun {

namespace {

constexpr std::size_t kCharsetWindow = 1024;

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::optional<std::string> iconvToUtf8(std::string_view bytes, const std::string& charset) {
    iconv_t converter = iconv_open("UTF-8", charset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() * 3 / 2 + 16);
    char buffer[4096];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (done != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // An invalid or cut-off sequence: one replacement character, then go on after its byte.
        appendUtf8(out, kReplacementCharacter);
        if (errno == EINVAL) break;
        ++in;
        --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(converter);
    return out;
}

}  // namespace

std::optional<std::string> decodeToUtf8(std::string_view bytes, std::string_view charset) {
    const std::string name = lowerAscii(charset);
    if (name.empty()) return std::nullopt;
    if (name == "gbk" || name == "gb2312" || name == "cp936") return gbkToUtf8(bytes);
    if (name == "utf-8" || name == "utf8") return sanitizeUtf8(bytes);
    return iconvToUtf8(bytes, name);
}

std::string declaredCharset(std::string_view page) {
    RegexObject regex;
    if (!regex.execute(R"(<meta.+?charset=[^\w]?([-\w]+))", page.substr(0, kCharsetWindow))) return {};
    return regex.groupText(1, 1);
}

}  // namespace qingsun
