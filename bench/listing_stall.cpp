// The window's longest event-loop stall while 获取 lists pages from a slow server: a 1 ms timer
// records the gaps between its ticks from the click until the listing has ended. With IDLE_MS
// the window is not clicked but left idle that long: the machine's own baseline.
// Usage: qingsun-listing-stall CONFIG_FILE KEYWORD PAGES [IDLE_MS]
// Prints "rows N", "messages M", "listing-ms T" and "longest-stall-ms S".

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/qt/app_font.h"
#include "app/qt/main_window_start.h"
#include "app/qt/qt_controls.h"
#include "app/program.h"
#include "settings/config.h"
#include "net/request_environment.h"
#include "net/trust_store.h"

int main(int argc, char** argv) {
    using namespace qingsun;
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s CONFIG_FILE KEYWORD PAGES [IDLE_MS]\n", argv[0]);
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const ConfigLoad load = loadConfigFile(argv[1]);
    if (!load.config) {
        std::fprintf(stderr, "%s\n", load.error.c_str());
        return 2;
    }
    QApplication application(argc, argv);
    applyApplicationFont();
    RequestEnvironment network;
    network.trust = loadTrustStore(load.config->tls.caFile).store;
    int messages = 0;
    Program<QtControls> program(*load.config, std::move(network), OutputPlace{{}, "/tmp"},
                                QtControls::Hooks{[&](std::string_view, std::string_view, MessageIcon) { ++messages; }, {}, {}});
    QtControls& controls = program.controls();
    startMainWindow(program);
    controls.window(WindowId::Main)->root->show();
    controls.setText(mainControl("编辑框_关键词"), argv[2]);
    controls.setText(mainControl("编辑框_页数"), argv[3]);

    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0, longest = 0;
    bool listing = false;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (listing && lastTick) longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    ticker.start();

    qint64 listingNs = 0;
    // Let the window settle, then click as a user would.
    QTimer::singleShot(200, [&] {
        auto* button = qobject_cast<QPushButton*>(controls.window(WindowId::Main)->find("获取"));
        listing = true;
        const qint64 started = clock.nsecsElapsed();
        if (argc == 5) {
            QEventLoop loop;
            QTimer::singleShot(std::atoi(argv[4]), &loop, &QEventLoop::quit);
            loop.exec();
        } else {
            button->click();
        }
        // The stall that ends the listing counts too: wait for the next tick before stopping.
        listingNs = clock.nsecsElapsed() - started;
        QTimer::singleShot(5, [&] {
            listing = false;
            application.quit();
        });
    });
    application.exec();
    controls.endWorkers();
    std::printf("rows %d\nmessages %d\nlisting-ms %.1f\nlongest-stall-ms %.1f\n",
                controls.listRowCount(mainControl("超级列表框_排名")), messages, listingNs / 1e6, longest / 1e6);
    return 0;
}
