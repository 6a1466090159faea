// The web engine is a module of its own: the window starts without it, and the first lookup
// loads it and queries through a real, hidden view.

#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/qt/main_window_start.h"
#include "tests/qt/qt_test_support.h"
#include "tests/qt/qt_program_test.h"

namespace qingsun {
namespace {

using namespace testing;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

using BrowserModuleTest = QtProgramTest;

TEST_F(BrowserModuleTest, TheFirstLookupLoadsTheEngineAndQueriesThroughAHiddenView) {
    ::setenv("XDG_DATA_HOME", makeTemporaryFolder("browser-data").c_str(), 1);
    startMainWindow(program);
    const BuiltWindow* main = controls.window(WindowId::Main);
    main->root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->root));
    EXPECT_FALSE(mapped("qingsun_browser")) << "a start without a lookup leaves the engine unloaded";
    EXPECT_FALSE(mapped("WebEngine"));

    controls.setText(mainControl("编辑框_信誉"), "tb_safe_buyer");
    auto* button = qobject_cast<QPushButton*>(main->find("按钮1"));
    ASSERT_NE(button, nullptr);
    button->click();

    EXPECT_EQ(controls.getText(mainControl("透明标签终结")), "该账号安全");
    EXPECT_EQ(controls.getText(mainControl("透明标签所在地区")), "账号注册地：浙江省杭州市");
    EXPECT_TRUE(mapped("qingsun_browser"));
    EXPECT_TRUE(mapped("WebEngineCore"));
    QWidget* box = main->find("超文本浏览框1");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isHidden());
    bool view = false;
    for (QObject* child : box->children()) view |= std::string(child->metaObject()->className()) == "QWebEngineView";
    EXPECT_TRUE(view) << "the page is shown in a view inside the browser control";
    EXPECT_TRUE(messages.empty());
}

// The service's page calls alert() in a loop: no dialog holds the window, both lookups end, and
// while each runs its verdict label says so instead of showing the verdict before it.
TEST_F(BrowserModuleTest, APageThatAlertsInALoopHoldsNeitherTheWindowNorTheLookup) {
    ::setenv("XDG_DATA_HOME", makeTemporaryFolder("browser-data").c_str(), 1);
    FaultOptions everyPage;
    everyPage.site = "reputation";
    service().setFault("/credit2", "alerts", everyPage);
    startMainWindow(program);
    const BuiltWindow* main = controls.window(WindowId::Main);
    main->root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->root));
    auto* button = qobject_cast<QPushButton*>(main->find("按钮1"));
    ASSERT_NE(button, nullptr);

    // Runs whenever the handler lets events run: any dialog is noted and closed (so a failure
    // does not hang the test), and the verdict label's text is noted.
    std::vector<std::string> dialogs;
    std::set<std::string> shownWhileRunning;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
                dialogs.push_back(dialog->metaObject()->className());
                dialog->reject();
            }
        shownWhileRunning.insert(controls.getText(mainControl("透明标签终结")));
    });
    watch.start(10);

    const struct {
        const char* account;
        const char* verdict;
    } queries[] = {{"tb_safe_buyer", "该账号安全"}, {"tb_nobody_knows", "查无此账号"}};
    for (const auto& query : queries) {
        SCOPED_TRACE(query.account);
        shownWhileRunning.clear();
        controls.setText(mainControl("编辑框_信誉"), query.account);
        button->click();
        EXPECT_EQ(controls.getText(mainControl("透明标签终结")), query.verdict);
        EXPECT_EQ(shownWhileRunning, std::set<std::string>{"正在查询…"});
    }
    watch.stop();
    EXPECT_EQ(dialogs, std::vector<std::string>{}) << "a dialog of the page held the window";
    EXPECT_TRUE(messages.empty());
    EXPECT_GE(service().requests("reputation").size(), 4u) << "both pages loaded and both queries were sent";
}

// Reading a document property waits through the window's one wait: typing is held until it
// ends, and Esc ends it at once, even when the page never answers.
TEST_F(BrowserModuleTest, EscEndsADocumentReadThePageNeverAnswers) {
    ::setenv("XDG_DATA_HOME", makeTemporaryFolder("browser-data").c_str(), 1);
    // Reading document.stuck keeps the page's script busy for ever.
    FaultOptions stuckPage;
    stuckPage.site = "static";
    stuckPage.status = 200;
    stuckPage.body = "<!DOCTYPE html><html><head><script>Object.defineProperty(document, \"stuck\", "
                     "{get() { for (;;) {} }});</script><title>ready</title></head><body></body></html>";
    service().setFault("/t/stuck", "status", stuckPage);
    startMainWindow(program);
    const BuiltWindow* main = controls.window(WindowId::Main);
    main->root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->root));
    const ControlRef box = mainControl("超文本浏览框1");
    controls.browserNavigate(box, service().url("static", "/t/stuck"));
    ASSERT_TRUE(pumpUntil([&] { return controls.browserDocumentProperty(box, "title") == "ready"; }, std::chrono::seconds(30)))
        << "the page loaded and its script ran";

    auto* edit = qobject_cast<QLineEdit*>(main->find("编辑框_信誉"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTimer::singleShot(0, [&] {
        QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"));
        QCoreApplication::postEvent(main->root, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    EXPECT_EQ(controls.browserDocumentProperty(box, "stuck"), "");
    EXPECT_TRUE(controls.stopRequested()) << "Esc reached the wait, not the window";
    EXPECT_EQ(edit->text().toStdString(), "") << "typing waits for the read";
    EXPECT_TRUE(pumpUntil([&] { return edit->text() == "a"; }, std::chrono::seconds(5))) << "and is handed on after it";
}

}  // namespace
}  // namespace qingsun
