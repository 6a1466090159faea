/*
 * Turns page bytes into UTF-8 according to a charset name, and finds the charset a page declares
 * in a meta tag near its start. Names are compared in ASCII lowercase, so "GBK" and "gbk" take the
 * same path.
 */
#include "data/charset_decode.h"

#include "data/regex_object.h"
#include "text/charset_converter.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace qingsun {

namespace {

// Only the first 1024 bytes are searched for the meta tag.
constexpr std::size_t kCharsetWindow = 1024;

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace

std::optional<std::string> decodeToUtf8(std::string_view bytes, std::string_view charset) {
    const std::string name = lowerAscii(charset);
    // An empty name, which is what declaredCharset returns when no tag is found, gives no result.
    if (name.empty()) return std::nullopt;
    if (name == "gbk" || name == "gb2312" || name == "cp936") return gbkToUtf8(bytes);
    if (name == "utf-8" || name == "utf8") return sanitizeUtf8(bytes);
    return charsetToUtf8(bytes, name.c_str());
}

std::string declaredCharset(std::string_view page) {
    RegexObject regex;
    // For <meta charset="gbk"> the capture is "gbk".
    if (!regex.execute(R"(<meta.+?charset=[^\w]?([-\w]+))", page.substr(0, kCharsetWindow))) return {};
    return regex.groupText(1, 1);
}

}  // namespace qingsun
