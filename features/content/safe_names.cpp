/*
 * Makes text usable as a single file or folder name and picks an extension for downloaded
 * pictures. safeName checks UTF-8, replaces separators, unsafe characters and dot runs, caps the
 * length, trims the ends and avoids reserved device names, falling back when nothing is left.
 * pictureExtension trusts the picture's leading bytes first, then the declared content type, then
 * the address path, and finally defaults to jpg.
 */
#include "features/content/safe_names.h"

#include <array>

#include "text/text_helpers.h"
#include "text/utf8.h"

namespace qingsun {

namespace {

// Well below the 255 bytes a Linux file name may hold, leaving room for the program's own
// additions.
constexpr std::size_t kNameLimit = 200;

// Control characters and path or wildcard punctuation each become '_' in safeName.
bool unsafeCharacter(char32_t c) {
    return isControlCharacter(c) || std::u32string_view(U"/\\<>:\"|?*").find(c) != std::u32string_view::npos;
}

// Only ASCII letters change, so the bytes of multibyte UTF-8 characters pass through untouched.
std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Windows opens a device, not a file, for these names, whatever extension follows them.
bool reservedOnWindows(std::string_view name) {
    // Only the text before the first dot counts, with trailing spaces dropped, so "CON .txt"
    // becomes "con".
    std::string base = asciiLower(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (std::string_view device : {"con", "prn", "aux", "nul", "conin$", "conout$"})
        if (base == device) return true;
    // Otherwise only names of four or more characters starting with com or lpt can still be
    // reserved.
    if (base.size() < 4 || (!base.starts_with("com") && !base.starts_with("lpt"))) return false;
    // The rest must be one digit, as in "com1", or exactly one of the three listed two-byte
    // sequences.
    const std::string_view number = std::string_view(base).substr(3);
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

}  // namespace

std::string safeName(std::string_view text, std::string_view fallback) {
    // Cleaning first lets the loop step over valid UTF-8 characters one code point at a time.
    const std::string valid = sanitizeUtf8(text);
    std::string name;
    name.reserve(valid.size());
    for (std::size_t at = 0; at < valid.size();) {
        // A single dot is kept, but "a...b" becomes "a_b".
        if (valid[at] == '.' && at + 1 < valid.size() && valid[at + 1] == '.') {
            // ".." and longer runs, which a path would read as the folder above.
            while (at < valid.size() && valid[at] == '.') ++at;
            name += '_';
            continue;
        }
        const Utf8Step step = decodeUtf8(valid, at);
        if (unsafeCharacter(step.codePoint))
            name += '_';
        else
            name.append(valid, at, step.length);
        at += step.length;
    }
    // Spaces are trimmed, then the name is cut to 200 bytes, and the trim after the dot loop
    // catches spaces the cut exposed.
    name = truncateUtf8(std::string(trimSpaces(name)), kNameLimit);
    // Windows drops dots and spaces at the end, so "a." would be another entry's name there.
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    name = std::string(trimSpaces(name));
    // The fallback is cleaned with an empty fallback of its own, so recursion stops after one
    // level; if it also cleans to nothing, the result is empty.
    if (name.empty()) return fallback.empty() ? std::string() : safeName(fallback, {});
    // "con" becomes "_con", which no longer names a device.
    if (reservedOnWindows(name)) name = "_" + name;
    return name;
}

std::string pictureExtension(std::string_view bytes, std::string_view contentType, std::string_view address) {
    struct Kind {
        std::string_view extension, magic;
    };
    static constexpr std::array<Kind, 5> kinds{{{"jpg", "\xFF\xD8\xFF"},
                                                {"png", "\x89PNG\r\n\x1A\n"},
                                                {"gif", "GIF8"},
                                                {"bmp", "BM"},
                                                {"webp", "RIFF"}}};
    for (const Kind& kind : kinds) {
        // A RIFF container is only webp when "WEBP" sits at byte 8; any other RIFF moves on to the
        // content type.
        if (!bytes.starts_with(kind.magic)) continue;
        if (kind.extension != "webp" || (bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP")) return std::string(kind.extension);
    }
    // Parameters are dropped and case is ignored, so "Image/PNG; charset=x" matches "image/png".
    const std::string type = asciiLower(trimSpaces(contentType.substr(0, contentType.find(';'))));
    for (const auto& [name, extension] : {std::pair<std::string_view, std::string_view>{"image/jpeg", "jpg"},
                                          {"image/pjpeg", "jpg"},
                                          {"image/jpg", "jpg"},
                                          {"image/png", "png"},
                                          {"image/gif", "gif"},
                                          {"image/webp", "webp"},
                                          {"image/bmp", "bmp"},
                                          {"image/x-ms-bmp", "bmp"}})
        if (type == name) return std::string(extension);
    // Only the path of the address counts, and only a picture extension is taken from it.
    const std::string path(address.substr(0, address.find_first_of("?#")));
    // "//h/a.JPEG?x=1" gives "jpeg"; ".sh" or no dot at all gives no match.
    const std::string extension = asciiLower(textAfterLast(path, "."));
    for (std::string_view known : {"jpg", "jpeg", "png", "gif", "webp", "bmp"})
        if (extension == known) return extension;
    // With nothing recognised, jpg is the default.
    return "jpg";
}

}  // namespace qingsun
