/*
 * Start-up benchmark. On the window's first paint it prints the elapsed time, then waits one idle
 * interval and prints resident memory. If a lookup was given it runs it, prints memory again,
 * waits another interval and prints once more. Each path ends by quitting the application.
 */
#include "app/qt/startup_probe.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/qt/first_paint.h"

namespace qingsun {

long residentKilobytes() {
    // It reads a line such as "VmRSS:   123456 kB"; stol skips the spaces and stops at " kB". It
    // returns -1 when the file or the line is missing.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return -1;
}

void probeStartup(QWidget* window, std::chrono::steady_clock::time_point start, std::chrono::milliseconds idle,
                  std::function<void()> lookup) {
    onFirstPaint(window, [start, idle, lookup = std::move(lookup)] {
        const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
        std::printf("first-paint-ms %.1f\n", elapsed.count());
        // Each report is flushed at once, because stdout to a pipe is buffered and the run ends
        // through quit.
        std::fflush(stdout);
        QTimer::singleShot(idle, [idle, lookup] {
            std::printf("idle-rss-kb %ld\n", residentKilobytes());
            std::fflush(stdout);
            if (!lookup) {
                QCoreApplication::quit();
                return;
            }
            lookup();
            std::printf("lookup-rss-kb %ld\n", residentKilobytes());
            std::fflush(stdout);
            QTimer::singleShot(idle, [] {
                std::printf("after-lookup-idle-rss-kb %ld\n", residentKilobytes());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        });
    });
}

}  // namespace qingsun
