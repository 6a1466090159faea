// The start-up check in the real window: it waits with the window painting, and a maker's site
// that never answers cannot keep the user from closing the window.

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include <optional>

#include "app/events.h"
#include "app/program.h"
#include "app/qt/first_paint.h"
#include "app/qt/main_window_start.h"
#include "app/qt/qt_controls.h"
#include "tests/qt/qt_test_support.h"
#include "tests/support/silent_server.h"

namespace qingsun {
namespace {

using namespace testing;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

TEST(VersionCheckWindow, ClosingTheWindowEndsACheckTheSiteNeverAnswers) {
    std::optional<SilentServer> silent(std::in_place);
    Config config;
    config.hosts.maker = "127.0.0.1:" + std::to_string(silent->port());
    std::vector<std::string> shown;
    std::optional<int> exitStatus;
    QtControls::Hooks hooks{[&](std::string_view, std::string_view text, MessageIcon) { shown.emplace_back(text); },
                            [&](std::string_view address) { shown.emplace_back(address); },
                            [&](int status) { exitStatus = status; }};
    Program<QtControls> program(config, RequestEnvironment{}, OutputPlace{{}, makeTemporaryFolder("program")}, hooks);
    QtControls& controls = program.controls();
    startMainWindow(program);
    QWidget* main = controls.window(WindowId::Main)->root;
    bool painted = false;
    onFirstPaint(main, [&] { painted = true; });
    main->show();

    // Once the window has painted during the wait, the user closes it. Should the check not
    // give up, dropping the silent server's connections ends it after the deadline instead.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (painted && silent && silent->accepted() > 0 && main->isVisible()) main->close();
    });
    user.start(5);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] { silent.reset(); });
    deadline.start(std::chrono::seconds(20));

    controls.dispatch(WindowId::Main, "", EventKind::Created);
    user.stop();

    EXPECT_TRUE(deadline.isActive()) << "the check ended only when the server went away";
    EXPECT_TRUE(painted);
    EXPECT_EQ(exitStatus, 0);
    EXPECT_TRUE(shown.empty()) << "a user who left is neither told nor sent anywhere";
    EXPECT_TRUE(pumpUntil([&] { return !main->isVisible(); }, std::chrono::seconds(10)));
}

}  // namespace
}  // namespace qingsun
