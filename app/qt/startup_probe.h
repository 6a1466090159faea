#pragma once

#include <chrono>
#include <functional>

class QWidget;

namespace qingsun {

// For the start-up benchmark: reports on standard output the time from `start` to the first
// paint of `window`, then the resident memory after `idle` of doing nothing, and quits. Given a
// lookup, it runs it after that and reports the resident memory once it returned and once the
// program was idle again for `idle`.
void probeStartup(QWidget* window, std::chrono::steady_clock::time_point start, std::chrono::milliseconds idle,
                  std::function<void()> lookup = {});

// Resident memory of this process in KiB, from /proc/self/status.
long residentKilobytes();

}  // namespace qingsun
