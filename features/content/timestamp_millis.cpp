#include "features/content/timestamp_millis.h"

#include <time.h>

#include "text/text_helpers.h"

namespace qingsun {

namespace {

constexpr long long kEpochEightOClock = 8 * 3600;

}  // namespace

std::string timestampMillisAt(const std::tm& localTime, int milliseconds, bool secondsOnly) {
    // The local wall clock read as if it were UTC gives the seconds since the local midnight
    // of 1970-01-01; the count starts eight hours later.
    std::tm wallClock = localTime;
    const long long seconds = static_cast<long long>(::timegm(&wallClock)) - kEpochEightOClock;
    std::string stamp = std::to_string(seconds) + zeroPad(std::to_string(milliseconds), 3);
    const std::size_t width = secondsOnly ? 10 : 13;
    if (stamp.size() > width && secondsOnly) stamp.resize(width);
    while (stamp.size() < width) stamp += '0';
    return stamp;
}

std::string timestampMillis(bool secondsOnly) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return timestampMillisAt(local, static_cast<int>(millis), secondsOnly);
}

long long millisecondsSinceStart() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace qingsun
