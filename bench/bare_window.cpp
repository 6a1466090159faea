// The start-up baseline: a bare Qt window of the same size and font, measured the same way.
#include <QApplication>
#include <QWidget>

#include <chrono>

#include "app/qt/app_font.h"
#include "app/qt/startup_probe.h"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    QApplication application(argc, argv);
    qingsun::applyApplicationFont();
    QWidget window;
    window.setGeometry(50, 50, 856, 605);
    qingsun::probeStartup(&window, start, std::chrono::seconds(2));
    window.show();
    return application.exec();
}
