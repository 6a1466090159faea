// The web engine is a module of its own: the window starts without it, and the first lookup
// loads it and queries through a real, hidden view.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <string>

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

}  // namespace
}  // namespace qingsun
