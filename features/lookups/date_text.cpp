/*
 * Turns the reputation service's stamps into text by one of two paths. Exactly ten digits are
 * seconds: they are shifted eight hours and read through gmtime into a DateTime, which the picture
 * formatter writes on the 12- or 24-hour clock the locale chooses. Any other text is read the way
 * a script reads a number, taken as milliseconds and written from localtime. Text that is not a
 * number comes back quoted, so it never passes for a date.
 */
#include "features/lookups/date_text.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "text/utf8.h"

namespace qingsun {
namespace {

constexpr long long kChinaOffsetSeconds = 8 * 3600;
constexpr double kMaxTimeMilliseconds = 8.64e15;  // the range of a script Date
// Bytes of a rejected stamp that are quoted back in the 不是时间 text.
constexpr std::size_t kShownStampLimit = 40;

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12. isValid checks it before calling, so the table is never indexed
    // out of range.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool isValid(const DateTime& t) {
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= daysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

void appendNumber(std::string& out, long long value, int width) {
    char buffer[32];
    // Zero-pads to width but never cuts: 2024 at width 2 stays "2024", which is why the short year
    // uses year % 100.
    const int length = std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    out.append(buffer, static_cast<std::size_t>(length));
}

// Expands one picture; letters outside the given set are copied like any other character.
std::string expandPicture(std::string_view picture, const DateTime& t, bool force24Hour) {
    std::string out;
    for (std::size_t at = 0; at < picture.size();) {
        const char c = picture[at];
        // Quoted text is copied as it is. An unclosed quote runs to the end, and '' adds nothing.
        if (c == '\'') {
            const std::size_t close = picture.find('\'', at + 1);
            const std::size_t end = close == std::string_view::npos ? picture.size() : close;
            out.append(picture.substr(at + 1, end - at - 1));
            at = end + 1;
            continue;
        }
        std::size_t run = 1;
        while (at + run < picture.size() && picture[at + run] == c) ++run;
        // Width stops at two, so "MMM" writes the month the same as "MM". Only y uses longer runs.
        const int width = run >= 2 ? 2 : 1;
        switch (c) {
            case 'y':
                // Three or more y pad the full year to the run length: "yyy" gives 2024 as "2024"
                // and year 5 as "005".
                if (run >= 3) appendNumber(out, t.year, static_cast<int>(run));
                else appendNumber(out, t.year % 100, width);
                break;
            case 'M': appendNumber(out, t.month, width); break;
            case 'd': appendNumber(out, t.day, width); break;
            case 'H': appendNumber(out, t.hour, width); break;
            // Hours 0 and 12 show as 12, and 13 shows as 1.
            case 'h': appendNumber(out, force24Hour ? t.hour : (t.hour % 12 == 0 ? 12 : t.hour % 12), width); break;
            case 'm': appendNumber(out, t.minute, width); break;
            case 's': appendNumber(out, t.second, width); break;
            case 't': out.append(t.hour < 12 ? "AM" : "PM", run >= 2 ? 2 : 1); break;
            default: out.append(run, c);
        }
        at += run;
    }
    return out;
}

bool isAllDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return !text.empty();
}

bool isScriptWhiteSpace(char32_t c) {
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ' || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

std::string_view trimScriptWhiteSpace(std::string_view text) {
    while (!text.empty()) {
        const Utf8Step step = decodeUtf8(text, 0);
        // Invalid UTF-8 ends the trim, so those bytes stay and make the number fail.
        if (!step.valid || !isScriptWhiteSpace(step.codePoint)) break;
        text.remove_prefix(step.length);
    }
    while (!text.empty()) {
        // Step back to the start of the last character.
        std::size_t start = text.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        const Utf8Step step = decodeUtf8(text, start);
        // A malformed tail, whose decoding does not end exactly at the text's end, stops the trim.
        if (!step.valid || start + step.length != text.size() || !isScriptWhiteSpace(step.codePoint)) break;
        text.remove_suffix(step.length);
    }
    return text;
}

// A number as a script reads a string: decimal with optional sign, fraction and exponent,
// "0x" hexadecimal, or Infinity. Nothing for any other text, and (unlike a script, which reads
// it as 0) for an empty one.
std::optional<double> scriptNumber(std::string_view raw) {
    const std::string_view text = trimScriptWhiteSpace(raw);
    if (text.empty()) return std::nullopt;
    // A sign before "0x" is not accepted: "-0x10" falls to the decimal reader and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        double value = 0;
        for (const char c : text.substr(2)) {
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) return std::nullopt;
            // Long hex runs grow to infinity instead of wrapping; the date reader then rejects
            // them as not finite.
            value = value * 16 + digit;
        }
        return value;
    }
    std::size_t at = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-') ++at;
    if (text.substr(at) == "Infinity") return negative ? -HUGE_VAL : HUGE_VAL;
    const auto digits = [&] {
        const std::size_t begin = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at - begin;
    };
    // Digits on either side of the point count, so ".5" and "5." pass but a lone "." does not.
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        // An exponent needs digits: "1e" and "1e+" fail.
        if (digits() == 0) return std::nullopt;
    }
    // Trailing text such as "12abc" rejects the whole string.
    if (at != text.size()) return std::nullopt;
    // The grammar is checked, so strtod sees only a plain decimal number.
    return std::strtod(std::string(text).c_str(), nullptr);
}

// Milliseconds since 1970 in the computer's time zone, as "yyyy-M-d HH:mm:ss".
std::string localDateText(std::string_view stamp) {
    const std::optional<double> number = scriptNumber(stamp);
    // The service writes -1 where it has no time; no listing is older than 1970 either.
    if (!number || !std::isfinite(*number) || *number < 0 || *number > kMaxTimeMilliseconds) return {};
    const auto milliseconds = static_cast<long long>(std::trunc(*number));
    // Whole seconds, rounded down: 1999 ms gives second 1.
    const long long seconds = milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000);
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&time, &local)) return {};
    std::string out;
    // Year, month and day are unpadded, and each time field has two digits: 2024-3-5 09:07:01.
    appendNumber(out, local.tm_year + 1900LL, 1);
    out.push_back('-');
    appendNumber(out, local.tm_mon + 1, 1);
    out.push_back('-');
    appendNumber(out, local.tm_mday, 1);
    out.push_back(' ');
    appendNumber(out, local.tm_hour, 2);
    out.push_back(':');
    appendNumber(out, local.tm_min, 2);
    out.push_back(':');
    appendNumber(out, local.tm_sec, 2);
    return out;
}

}  // namespace

std::string formatDateTime(const DateTime& time, std::string_view datePicture, std::string_view timePicture,
                           bool force24Hour) {
    if (!isValid(time)) return {};
    std::string out;
    // A picture shorter than three characters adds nothing, so "HH" on its own would be dropped.
    if (datePicture.size() >= 3) out += expandPicture(datePicture, time, false);
    if (timePicture.size() >= 3) out += expandPicture(timePicture, time, force24Hour);
    return out;
}

bool timeFormatUses24Hour(std::string_view timeFormat) {
    // %I is the 12-hour hour, %r the locale's 12-hour time, %l a 12-hour hour padded with a space.
    for (std::size_t at = 0; at + 1 < timeFormat.size(); ++at) {
        if (timeFormat[at] != '%') continue;
        std::size_t conversion = at + 1;
        // E and O only modify the conversion that follows them.
        while (conversion < timeFormat.size() && (timeFormat[conversion] == 'E' || timeFormat[conversion] == 'O')) {
            ++conversion;
        }
        // A trailing "%" or "%E" ends the scan with no 12-hour sign found.
        if (conversion >= timeFormat.size()) break;
        const char c = timeFormat[conversion];
        if (c == 'I' || c == 'r' || c == 'l') return false;
        at = conversion;
    }
    return true;
}

bool localeUses24Hour() {
    // The empty name takes LC_TIME from the environment: LC_ALL first, then LC_TIME, then LANG.
    const locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return true;
    const char* format = nl_langinfo_l(T_FMT, locale);
    // A locale with an empty time format counts as 24-hour, just like one that could not be made
    // at all.
    const bool uses24Hour = format == nullptr || *format == '\0' || timeFormatUses24Hour(format);
    freelocale(locale);
    return uses24Hour;
}

std::string timestampToDateText(std::string_view stamp, bool use24Hour) {
    // Exactly ten digits are seconds. A 13-digit millisecond stamp, signed text or text with
    // spaces goes to the script reader.
    if (stamp.size() != 10 || !isAllDigits(stamp)) {
        std::string text = localDateText(stamp);
        // Blank text gives "" instead of a quoted non-time.
        if (!text.empty() || trimScriptWhiteSpace(stamp).empty()) return text;
        // Shown as it came, so that a value that is no time never reads as a date.
        return "不是时间（" + truncateUtf8(sanitizeUtf8(trimScriptWhiteSpace(stamp)), kShownStampLimit) + "）";
    }
    // Seconds since 1970 shown as China Standard Time whatever the computer's zone.
    const auto time = static_cast<std::time_t>(std::atoll(std::string(stamp).c_str()) + kChinaOffsetSeconds);
    std::tm utc{};
    if (!gmtime_r(&time, &utc)) return {};
    const DateTime china{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
    // The trailing space in the date picture separates the time. The 12-hour picture has no t, so
    // it shows no AM/PM.
    return formatDateTime(china, "yyyy-M-dd ", use24Hour ? "HH:mm:ss" : "hh:mm:ss");
}

std::string timestampToDateText(std::string_view stamp) { return timestampToDateText(stamp, localeUses24Hour()); }

}  // namespace qingsun
