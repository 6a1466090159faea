/*
 * Tests timestampToDateText, formatDateTime and the 24-hour checks. The InTimeZone fixture sets TZ
 * for each case and restores the previous value in TearDown. Ten-digit stamps are seconds shown as
 * China time in any zone, other numbers are milliseconds in the local zone, and unusable text
 * comes back inside 不是时间（…）.
 */
#include "features/lookups/date_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace qingsun {
namespace {

// Runs the test in a fixed time zone and puts the previous one back afterwards.
class InTimeZone : public testing::Test {
protected:
    // tzset makes the C library re-read TZ at once.
    void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    void SetUp() override {
        // An unset TZ stays an empty optional, so TearDown unsets the variable instead of keeping
        // the test's zone.
        if (const char* zone = std::getenv("TZ")) previous_ = zone;
    }
    void TearDown() override {
        if (previous_) setenv("TZ", previous_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

TEST_F(InTimeZone, TenDigitStampsAreChinaTimeEverywhere) {
    for (const char* zone : {"UTC0", "CST-8", "EST5EDT"}) {
        SCOPED_TRACE(zone);
        useZone(zone);
        // 1552000000 s is 2019-03-07 23:06:40 UTC, and eight hours on gives 07:06:40 on the 8th in
        // all three zones. The ten-digit form pads the day to two digits.
        EXPECT_EQ(timestampToDateText("1552000000", true), "2019-3-08 07:06:40");
        EXPECT_EQ(timestampToDateText("0000000000", true), "1970-1-01 08:00:00");
        // 1552040000 is 40000 s later, 18:13:20. With false the hour is on a 12-hour clock, so it
        // shows as 06.
        EXPECT_EQ(timestampToDateText("1552040000", false), "2019-3-08 06:13:20");
        EXPECT_EQ(timestampToDateText("1552040000", true), "2019-3-08 18:13:20");
    }
}

TEST_F(InTimeZone, OtherStampsAreMillisecondsInTheLocalZone) {
    struct Case {
        const char* zone;
        std::string stamp, expected;
    };
    // 0x3E8 and 1e3 are both 1000 ms, and 1999.9 keeps whole second 1. Blank text gives empty
    // text, and overlong bad text is cut to 40 characters inside the brackets.
    const Case cases[] = {
        {"CST-8", "1552000000000", "2019-3-8 07:06:40"},
        {"UTC0", "1552000000000", "2019-3-7 23:06:40"},
        {"UTC0", "1575158400000", "2019-12-1 00:00:00"},
        {"UTC0", "0", "1970-1-1 00:00:00"},
        {"UTC0", "-1", "不是时间（-1）"},  // the service's "no time"
        {"UTC0", "-1000", "不是时间（-1000）"},
        {"UTC0", " 1e3 ", "1970-1-1 00:00:01"},
        {"UTC0", "0x3E8", "1970-1-1 00:00:01"},
        {"UTC0", "1999.9", "1970-1-1 00:00:01"},
        {"UTC0", "155200000000", "1974-12-2 07:06:40"},  // twelve digits
        {"UTC0", "123456789", "1970-1-2 10:17:36"},      // nine digits
        {"UTC0", "abc", "不是时间（abc）"},
        {"UTC0", "12abc", "不是时间（12abc）"},
        {"UTC0", "", ""},
        {"UTC0", "   ", ""},
        {"UTC0", "Infinity", "不是时间（Infinity）"},
        {"UTC0", "8640000000000001", "不是时间（8640000000000001）"},
        {"UTC0", std::string(60, '9') + "x", "不是时间（" + std::string(40, '9') + "）"},  // cut
        {"UTC0", "155200000a", "不是时间（155200000a）"},  // ten characters but not ten digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " '" + std::string(c.stamp) + "'");
        useZone(c.zone);
        EXPECT_EQ(timestampToDateText(c.stamp, true), c.expected);
    }
}

// Quoted 'Day' and 't' are copied as text, while d gives 31 and H gives 18, hence 3118. h shows
// midnight as 12 and tt adds AM. A fourth argument of true keeps hh at 18.
TEST(FormatDateTime, ExpandsThePictures) {
    const DateTime morning{2019, 3, 8, 7, 6, 40};
    const DateTime evening{2024, 12, 31, 18, 5, 9};
    const DateTime midnight{2024, 1, 1, 0, 0, 0};
    EXPECT_EQ(formatDateTime(morning, "yyyy-M-dd ", "HH:mm:ss"), "2019-3-08 07:06:40");
    EXPECT_EQ(formatDateTime(evening, "yyyy-M-dd ", "hh:mm:ss"), "2024-12-31 06:05:09");
    EXPECT_EQ(formatDateTime(evening, "yyyy-M-dd ", "hh:mm:ss", true), "2024-12-31 18:05:09");
    EXPECT_EQ(formatDateTime(midnight, "yy/MM/d ", "h:m:s tt"), "24/01/1 12:0:0 AM");
    EXPECT_EQ(formatDateTime(evening, "'Day' d", "H 't'"), "Day 3118 t");
    // Pictures shorter than three characters add nothing.
    EXPECT_EQ(formatDateTime(morning, "yy", "HH:mm"), "07:06");
    EXPECT_EQ(formatDateTime(morning, "", ""), "");
}

// Any impossible field empties the whole result, while 2020-2-29 passes as a leap day.
TEST(FormatDateTime, RefusesImpossibleDates) {
    for (const DateTime& t : {DateTime{2019, 2, 29, 0, 0, 0}, DateTime{2019, 13, 1, 0, 0, 0},
                              DateTime{2019, 1, 1, 24, 0, 0}, DateTime{0, 1, 1, 0, 0, 0}}) {
        EXPECT_EQ(formatDateTime(t, "yyyy-M-dd ", "HH:mm:ss"), "");
    }
    EXPECT_EQ(formatDateTime(DateTime{2020, 2, 29, 0, 0, 0}, "yyyy-M-dd", ""), "2020-2-29");
}

TEST(LocaleClock, ReadsTheTimeFormat) {
    EXPECT_TRUE(timeFormatUses24Hour("%H:%M:%S"));
    EXPECT_TRUE(timeFormatUses24Hour("%H时%M分%S秒"));
    EXPECT_TRUE(timeFormatUses24Hour(""));
    EXPECT_TRUE(timeFormatUses24Hour("%%I"));
    EXPECT_FALSE(timeFormatUses24Hour("%r"));
    EXPECT_FALSE(timeFormatUses24Hour("%I:%M:%S %p"));
    EXPECT_FALSE(timeFormatUses24Hour("%OI:%M"));

    // The C locale writes "%H:%M:%S".
    const char* previous = std::getenv("LC_ALL");
    // This test has no fixture, so LC_ALL is saved and restored by hand.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("LC_ALL", "C", 1);
    EXPECT_TRUE(localeUses24Hour());
    if (saved) setenv("LC_ALL", saved->c_str(), 1);
    else unsetenv("LC_ALL");
}

}  // namespace
}  // namespace qingsun
