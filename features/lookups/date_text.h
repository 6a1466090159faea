#pragma once

#include <string>
#include <string_view>

#include "ui/controls.h"

namespace qingsun {

// Formats a date and a time with Windows-style pictures: y/yy/yyyy, M/MM, d/dd for the date;
// H/HH (24-hour), h/hh (12-hour), m/mm, s/ss, t/tt (AM/PM) for the time; text in single quotes
// and any other character is copied. A picture shorter than three characters adds nothing.
// force24Hour makes h and hh count 24 hours. An impossible date-time gives "".
std::string formatDateTime(const DateTime& time, std::string_view datePicture, std::string_view timePicture,
                           bool force24Hour = false);

// Whether the user's locale (LC_TIME, LC_ALL, LANG) writes times on a 24-hour clock; true
// when it does not say.
bool localeUses24Hour();

// Whether a C library time format ("%H:%M:%S", "%r", "%I:%M:%S %p") is a 24-hour one.
bool timeFormatUses24Hour(std::string_view timeFormat);

// The reputation service's time stamps as readable text:
// - ten digits (seconds): China Standard Time, "yyyy-M-dd HH:mm:ss" ("hh" on a 12-hour clock,
//   without an AM/PM marker), whatever the computer's time zone;
// - any other number from 0 on (milliseconds, as a script's Date reads it): the computer's own
//   time zone, "yyyy-M-d HH:mm:ss";
// - an empty or blank text: "";
// - anything else (not a number, negative such as the service's -1, past a script Date's
//   range): "不是时间（TEXT）" with the text as it came, cut to 40 bytes.
std::string timestampToDateText(std::string_view stamp, bool use24Hour);
std::string timestampToDateText(std::string_view stamp);

}  // namespace qingsun
