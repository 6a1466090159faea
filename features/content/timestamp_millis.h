#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace qingsun {

// The review list's time stamp: milliseconds since 1970-01-01 08:00:00 on the local clock (the
// Unix epoch in China Standard Time), so on a computer set to that zone it is the Unix time in
// milliseconds. The whole seconds between that moment and the local clock, then the local
// clock's milliseconds as three digits; filled on the right with "0" to 13 characters, or with
// secondsOnly cut (or filled) to 10.
std::string timestampMillis(bool secondsOnly = false);
std::string timestampMillisAt(const std::tm& localTime, int milliseconds, bool secondsOnly);

// Milliseconds since the system started, as the Tmall callback names carry them.
long long millisecondsSinceStart();

}  // namespace qingsun
