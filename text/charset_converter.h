#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qingsun {

// One open conversion between two character sets (iconv names), closed when it goes, also
// when the output's owner throws halfway.
class CharsetConverter {
public:
    CharsetConverter(const char* to, const char* from);
    ~CharsetConverter();
    CharsetConverter(const CharsetConverter&) = delete;
    CharsetConverter& operator=(const CharsetConverter&) = delete;

    // False when this system cannot convert between the two.
    bool usable() const;

    enum class Stop { Done, Invalid, Incomplete };

    // Where converted bytes go, a piece at a time.
    using Output = std::function<void(std::string_view piece)>;

    // Converts as much of `input` as it can, advancing it past what was used. Done: all of it,
    // and the converter's closing shift sequence written too. Invalid: `input` starts with a
    // sequence that is not valid or has no counterpart; Incomplete: it ends inside one. After
    // either the converter is back in its initial state. An unusable converter is Done at once.
    Stop convert(std::string_view& input, const Output& out);
    Stop convert(std::string_view& input, std::string& out);

private:
    void* handle_;
};

// Bytes in the named character set as UTF-8: each invalid byte becomes U+FFFD, and a sequence
// cut off at the end one U+FFFD. Empty when this system does not know the name.
std::optional<std::string> charsetToUtf8(std::string_view bytes, const char* charset);

}  // namespace qingsun
