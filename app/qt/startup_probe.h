#pragma once

#include <QObject>

#include <chrono>

class QWidget;

namespace qingsun {

// For the start-up benchmark: reports on standard output the time from `start` to the first
// paint of `window`, then the resident memory after `idle` of doing nothing, and quits.
class StartupProbe : public QObject {
public:
    StartupProbe(QWidget* window, std::chrono::steady_clock::time_point start, std::chrono::milliseconds idle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::chrono::steady_clock::time_point start_;
    std::chrono::milliseconds idle_;
    bool painted_ = false;
};

// Resident memory of this process in KiB, from /proc/self/status.
long residentKilobytes();

}  // namespace qingsun
