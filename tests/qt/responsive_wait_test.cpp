#include <gtest/gtest.h>

#include <QTimer>

#include "app/qt/responsive_wait.h"
#include "net/fetch_winhttp.h"
#include "tests/qt/qt_test_support.h"
#include "tests/support/double_process.h"

namespace qingsun {
namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new testing::QtEnvironment);

// A slow answer on the user-interface thread: timers (and so painting) keep running.
TEST(ResponsiveWait, TimersRunWhileARequestOnTheInterfaceThreadWaits) {
    DoubleProcess service;
    service.setFault("/slow.txt", "delay", lasting(600));
    RequestEnvironment network = service.environment();
    network.whileWaiting = paintWhileWaiting();

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    const WinHttpResult result = fetchUrlWinHttp(service.url("maker", "/slow.txt"), {}, network);
    timer.stop();

    EXPECT_FALSE(result.statusText.empty());
    EXPECT_GE(ticks, 10) << "the timer ticked while the request waited";
}

}  // namespace
}  // namespace qingsun
