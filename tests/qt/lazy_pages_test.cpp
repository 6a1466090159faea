// The main window builds a tab's page when it is first shown or one of its controls is used,
// and loads the chart module with the chart's page; to handlers every control is there.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <fstream>
#include <string>

#include "app/qt/qt_controls.h"
#include "tests/qt/qt_test_support.h"

namespace qingsun {
namespace {

using namespace testing;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

TEST(LazyPages, PagesAndTheChartComeWithFirstUse) {
    QtControls controls(OutputPlace{{}, makeTemporaryFolder("program")});
    controls.createMainWindow();
    const BuiltWindow* main = controls.window(WindowId::Main);
    main->root->show();
    ASSERT_TRUE(pumpUntil([&] { return main->pageBuilt(0); }, std::chrono::seconds(10)));
    for (int tab = 1; tab < 12; ++tab) EXPECT_FALSE(main->pageBuilt(tab)) << tab;
    EXPECT_FALSE(mapped("libQt6Charts")) << "Qt Charts is loaded with the chart's page only";

    // A handler writing to a control of a page nobody has looked at yet.
    controls.setText(mainControl("透明标签_版权"), "第一行\n第二行");
    EXPECT_TRUE(main->pageBuilt(9));
    EXPECT_EQ(controls.getText(mainControl("透明标签_版权")), "第一行\n第二行");
    auto* label = qobject_cast<QLabel*>(main->find("透明标签_版权"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), qobject_cast<QTabWidget*>(main->find(kTabControl))->widget(9));
    EXPECT_EQ(label->geometry(), QRect(64, 4, 664, 94));
    EXPECT_FALSE(label->isHidden());
    EXPECT_TRUE(main->find("bjk1_z1")->isHidden()) << "hidden controls start hidden on a late page too";

    // A control inside a group box, on a page built by being shown.
    auto* tabs = qobject_cast<QTabWidget*>(main->find(kTabControl));
    tabs->setCurrentIndex(3);
    EXPECT_TRUE(main->pageBuilt(3));
    EXPECT_TRUE(main->find("透明标签终结")->isVisible());
    EXPECT_EQ(main->find("透明标签终结")->parentWidget(), main->find("分组框1"));

    EXPECT_EQ(main->find("没有这个控件"), nullptr);
    tabs->setCurrentIndex(8);
    EXPECT_TRUE(mapped("libQt6Charts"));
}

}  // namespace
}  // namespace qingsun
