#pragma once

#include <QApplication>
#include <QMenu>
#include <QThread>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "app/qt/browser_module_entry.h"
#include "tests/support/controls_contract.h"

namespace qingsun::testing {

// One QApplication for the whole test program, made on the main thread before any test.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // What the program sets before its threads start, the engine's sandbox under root included.
        setBrowserEnvironment(false);
        // What the program keeps in the user's data folder (the rank history, the engine's
        // profile) must never be the real user's: a test would read or write their files.
        ::setenv("XDG_DATA_HOME", makeTemporaryFolder("data-home").c_str(), 1);
        // The browser module, loaded by a lookup, shares the application's graphics context.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        static int argc = 1;
        static char name[] = "qingsun-tests";
        static char* argv[] = {name, nullptr};
        application_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete application_; }

private:
    QApplication* application_ = nullptr;
};

// Whether a shared library whose file name holds `name` is mapped into this process.
inline bool mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos) return true;
    return false;
}

inline bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Shows the menu through `show` and reads what the popup lists, then closes it unchosen.
template <typename Show>
std::vector<std::string> capturePopup(Show&& show) {
    std::vector<std::string> items;
    QTimer::singleShot(0, [&] {
        pumpUntil([] { return QApplication::activePopupWidget() != nullptr; }, std::chrono::seconds(5));
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) items.push_back(action->text().toStdString());
            menu->close();
        }
    });
    show();
    return items;
}

}  // namespace qingsun::testing
