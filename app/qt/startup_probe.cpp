#include "app/qt/startup_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <string>

namespace qingsun {

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return -1;
}

StartupProbe::StartupProbe(QWidget* window, std::chrono::steady_clock::time_point start,
                           std::chrono::milliseconds idle)
    : QObject(window), start_(start), idle_(idle) {
    window->installEventFilter(this);
}

bool StartupProbe::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_);
        std::printf("first-paint-ms %.1f\n", elapsed.count());
        std::fflush(stdout);
        QTimer::singleShot(idle_, [] {
            std::printf("idle-rss-kb %ld\n", residentKilobytes());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return false;
}

}  // namespace qingsun
