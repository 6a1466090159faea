/*
 * Checks that a fetch blocking the user-interface thread keeps the program responsive through
 * ResponsiveWait. The request's whileWaiting hook hands control to the wait. A test double delays
 * one path, and a 10 ms timer posts a typed key at tick 3 and Esc at tick 6 while the fetch is
 * blocked. The typed key must stay held until releaseHeldInput, and Esc must reach the stop
 * handler exactly once.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "app/qt/responsive_wait.h"
#include "net/fetch_winhttp.h"
#include "tests/qt/qt_test_support.h"
#include "tests/support/double_process.h"

namespace qingsun {
namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new testing::QtEnvironment);

// Posts rather than sends, so the keys reach the target only when events are processed, here
// during the wait.
void press(QWidget& target, Qt::Key key, const QString& text = {}) {
    QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// A slow answer on the user-interface thread: timers (and so painting) keep running, typing
// waits for the handler and is then delivered, and Esc asks the handler to stop.
TEST(ResponsiveWait, TimersRunTypingWaitsAndEscAsksToStop) {
    DoubleProcess service;
    service.setFault("/slow.txt", "delay", lasting(600));
    int stops = 0;
    ResponsiveWait wait([&] { ++stops; });
    RequestEnvironment network = service.environment();
    // Called while the request waits: a zero duration and a condition that is never true.
    network.whileWaiting = [&] { wait.wait(std::chrono::milliseconds(0), [] { return false; }); };
    QLineEdit edit;
    edit.show();

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 3) press(edit, Qt::Key_A, "a");
        if (ticks == 6) press(edit, Qt::Key_Escape);
    });
    timer.start(10);
    const WinHttpResult result = fetchUrlWinHttp(service.url("maker", "/slow.txt"), {}, network);
    timer.stop();

    EXPECT_FALSE(result.statusText.empty());
    // A 600 ms delay at 10 ms per tick allows about 60 ticks; requiring 10 leaves room for a slow
    // machine.
    EXPECT_GE(ticks, 10) << "the timer ticked while the request waited";
    EXPECT_EQ(stops, 1) << "Esc asked the handler to stop";
    EXPECT_EQ(edit.text().toStdString(), "") << "typing waits for the handler";
    // The held key is delivered only after this call; pumpUntil processes events for up to 5
    // seconds until it shows up.
    wait.releaseHeldInput();
    EXPECT_TRUE(testing::pumpUntil([&] { return edit.text() == "a"; }, std::chrono::seconds(5)));
}

}  // namespace
}  // namespace qingsun
