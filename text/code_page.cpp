#include "text/code_page.h"

#include <iconv.h>

#include <cerrno>

#include "text/utf8.h"

namespace qingsun {
namespace {

constexpr const char* kCodePage = "CP936";
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (usable()) iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    enum class Stop { Done, Invalid, Incomplete };

    // Converts as much of input as it can, appending to out; input is advanced past what was used.
    // glibc always ships CP936; on an installation without it every conversion gives nothing.
    Stop convert(std::string_view& input, std::string& out) {
        if (!usable()) return Stop::Done;
        char buffer[4096];
        while (!input.empty()) {
            char* in = const_cast<char*>(input.data());
            std::size_t inLeft = input.size();
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            input.remove_prefix(input.size() - inLeft);
            if (result != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
            return errno == EINVAL ? Stop::Incomplete : Stop::Invalid;
        }
        return Stop::Done;
    }

private:
    bool usable() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    iconv_t handle_;
};

std::string_view untilZero(std::string_view text) { return text.substr(0, text.find('\0')); }

bool isGbkLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool isGbkTrail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

}  // namespace

std::string gbkToUtf8(std::string_view gbk) {
    std::string_view input = untilZero(gbk);
    std::string out;
    out.reserve(input.size() * 3 / 2);
    Converter converter("UTF-8", kCodePage);
    for (;;) {
        const Converter::Stop stop = converter.convert(input, out);
        if (stop == Converter::Stop::Done) break;
        out.append(kUtf8Replacement);
        if (stop == Converter::Stop::Incomplete) break;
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
    Converter converter(kCodePage, "UTF-8");
    for (;;) {
        const Converter::Stop stop = converter.convert(input, out);
        if (stop == Converter::Stop::Done) break;
        out.push_back('?');
        if (stop == Converter::Stop::Incomplete) break;
        input.remove_prefix(decodeUtf8(input, 0).length);
    }
    return out;
}

}  // namespace qingsun
