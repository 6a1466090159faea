#pragma once

#include <chrono>

class QWidget;

namespace qingsun {

// For the start-up benchmark: reports on standard output the time from `start` to the first
// paint of `window`, then the resident memory after `idle` of doing nothing, and quits.
void probeStartup(QWidget* window, std::chrono::steady_clock::time_point start, std::chrono::milliseconds idle);

// Resident memory of this process in KiB, from /proc/self/status.
long residentKilobytes();

}  // namespace qingsun
