// Clicking 获取 in the real window lists two pages from the double into the Qt list.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QTreeWidget>

#include "app/qt/main_window_start.h"
#include "tests/qt/qt_test_support.h"
#include "tests/qt/qt_program_test.h"

namespace qingsun {
namespace {

using namespace testing;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

class QtSearchListingTest : public QtProgramTest {
protected:
    void SetUp() override {
        QtProgramTest::SetUp();
        startMainWindow(program);
        controls.window(WindowId::Main)->root->show();
    }
};

TEST_F(QtSearchListingTest, ClickingTheButtonListsTwoPagesNumberedOnAcrossPages) {
    controls.setText(mainControl("编辑框_关键词"), "连衣裙");
    controls.setText(mainControl("编辑框_页数"), "2");
    auto* button = qobject_cast<QPushButton*>(controls.window(WindowId::Main)->find("获取"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);

    auto* list = qobject_cast<QTreeWidget*>(controls.window(WindowId::Main)->find("超级列表框_排名"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 40);
    for (int row = 0; row < 40; ++row) EXPECT_EQ(list->topLevelItem(row)->text(0).toStdString(), std::to_string(row + 1));
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "限时特价 连衣裙 第1页第1款 夏季新款");
    EXPECT_EQ(list->topLevelItem(20)->text(8).toStdString(), "600000000201");
    EXPECT_EQ(list->topLevelItem(2)->text(3).toStdString(), "车位");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(service().requests("search").size(), 2u);
}

// Esc while a long listing waits for the network gives up the page in flight at once; the rows
// of the pages before it stay, nothing is reported, and the window takes input again.
TEST_F(QtSearchListingTest, EscGivesUpTheLongListingsPageInFlight) {
    service().setFault("/search", "delay", lasting(100));  // each page waits long enough to press a key
    controls.setText(mainControl("编辑框_关键词"), "连衣裙");
    controls.setText(mainControl("编辑框_页数"), "999999999");
    QWidget* window = controls.window(WindowId::Main)->root;
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (service().requests("search").size() < 2) return;
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        escape.stop();
    });
    escape.start(5);
    auto* button = qobject_cast<QPushButton*>(controls.window(WindowId::Main)->find("获取"));
    QTest::mouseClick(button, Qt::LeftButton);

    const std::size_t pages = service().requests("search").size();
    EXPECT_GE(pages, 2u);
    EXPECT_LE(pages, 3u) << "the listing ended at the page in flight";
    // Esc lands while a page is in flight (given up: its rows never come) or, on a busy machine,
    // between two pages (the last one asked for was whole); either way only whole pages are kept.
    const int rows = controls.listRowCount(mainControl("超级列表框_排名"));
    EXPECT_THAT(rows, ::testing::AnyOf(static_cast<int>(pages - 1) * 20, static_cast<int>(pages) * 20));
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace qingsun
