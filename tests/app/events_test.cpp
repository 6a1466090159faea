/*
 * Tests dispatchEvent against the in-memory controls of a FeatureContext. Each test sends a click,
 * a right click or a menu choice to a named control and checks what follows: the return value, the
 * messages shown, the items of the popup, or which windows are open. dispatchEvent returns true
 * when the event reached a handler and false when nothing is bound to it.
 */
#include <gtest/gtest.h>

#include "app/events.h"
#include "tests/support/feature_context.h"

namespace qingsun {
namespace {

// The references bind to members of ui, which is declared first, so ui is constructed before they
// are initialized. They stay valid for as long as the fixture lives.
class EventsTest : public ::testing::Test {
protected:
    testing::FeatureContext ui;
    InMemoryControls& controls = ui.controls;
    AppContext& context = ui.context;

    // Requires the right click to be handled, then returns the items of the popup it showed, or an
    // empty vector when no popup appeared.
    std::vector<std::string> rightClick(std::string_view list) {
        EXPECT_TRUE(dispatchEvent(context, WindowId::Main, list, EventKind::RightClick));
        auto shown = controls.takeShownMenu();
        return shown ? shown->items : std::vector<std::string>{};
    }
};

TEST_F(EventsTest, CloudAnalysisAnswersWithTheNoticeUnderTheDefaultTitle) {
    EXPECT_TRUE(dispatchEvent(context, WindowId::Main, "按钮3", EventKind::Click));
    EXPECT_EQ(ui.messages(), (std::vector<testing::ShownMessage>{{"信息：", "下个版本更新"}}));
}

// Right-clicking 超级列表框1 again after the keyword list checks that the shared popup is rebuilt for
// each list. It must not keep the command shown for the previous one.
TEST_F(EventsTest, KeywordListsShareOnePopupShowingOnlyTheirOwnCommand) {
    EXPECT_EQ(rightClick("超级列表框1"), std::vector<std::string>{"复制标签"});
    EXPECT_EQ(rightClick("超级列表框关键词1"), std::vector<std::string>{"复制关键词"});
    EXPECT_EQ(rightClick("超级列表框1"), std::vector<std::string>{"复制标签"});
    EXPECT_EQ(rightClick("超级列表框店铺"), std::vector<std::string>{"打开链接"});
    EXPECT_EQ(rightClick("超级列表框_排名"), (std::vector<std::string>{"打开商品", "导出全部信息"}));
    EXPECT_EQ(rightClick("超级列表框_直通车"), (std::vector<std::string>{"打开直通车商品", "导出全部信息"}));
    EXPECT_EQ(rightClick("超级列表框_评价"), std::vector<std::string>{"评价复制"});
}

// Opening one entry window leaves the other closed. The false results cover an edit box click, an
// unbound list, a menu choice with no handler under that menu, and a click in another window.
TEST_F(EventsTest, EntryWindowsOpenFromTheirButtonsAndUnboundEventsAreIgnored) {
    EXPECT_TRUE(dispatchEvent(context, WindowId::Main, "按钮店铺曝光", EventKind::Click));
    EXPECT_TRUE(controls.windowOpen(WindowId::ShopComplaint));
    EXPECT_FALSE(controls.windowOpen(WindowId::AccountReport));
    EXPECT_TRUE(dispatchEvent(context, WindowId::Main, "按钮_曝光", EventKind::Click));
    EXPECT_TRUE(controls.windowOpen(WindowId::AccountReport));

    EXPECT_FALSE(dispatchEvent(context, WindowId::Main, "编辑框_关键词", EventKind::Click));
    EXPECT_FALSE(dispatchEvent(context, WindowId::Main, "超级列表框2", EventKind::RightClick));
    EXPECT_FALSE(dispatchEvent(context, WindowId::Main, "导出全部信息", EventKind::MenuChosen, "直通车综合查询"));
    EXPECT_FALSE(dispatchEvent(context, WindowId::AccountReport, "店铺提交", EventKind::Click));
}

}  // namespace
}  // namespace qingsun
