/*
 * Checks the static catalogue of windows, tabs, controls, menus and event bindings against itself:
 * each control's name, container, tab and size, a sample of captions, list columns and counts, and
 * that every event-table row names something that can raise its event. The checks only read the
 * catalogue through its lookup functions and build nothing.
 */
#include <gtest/gtest.h>

#include <set>

#include "ui/catalogue.h"
#include "app/events.h"

namespace qingsun {
namespace {

// Controls are walked in their listed order, so seen holds only earlier names. A container must be
// a group box or picture box, sit on the same tab and appear before its children.
TEST(Catalogue, EveryControlHasAUniqueNameAndAContainerListedBeforeIt) {
    for (const auto& window : allWindows()) {
        SCOPED_TRACE(std::string(window.name));
        std::set<std::string_view> seen;
        for (const auto& control : window.controls) {
            SCOPED_TRACE(std::string(control.name));
            EXPECT_TRUE(seen.insert(control.name).second) << "duplicate name";
            if (!control.parent.empty()) {
                const ControlEntry* parent = findControl(window.id, control.parent);
                ASSERT_NE(parent, nullptr);
                EXPECT_TRUE(seen.count(control.parent)) << "container must come first";
                EXPECT_TRUE(parent->kind == ControlKind::GroupBox || parent->kind == ControlKind::PictureBox);
                EXPECT_EQ(parent->tab, control.tab);
            }
            // The tab control is exempt because it holds the tabs rather than sitting on one.
            // Every other main-window control must name a tab index below mainTabs().size(), which
            // is 13.
            if (window.id == WindowId::Main && control.name != kTabControl) {
                EXPECT_GE(control.tab, 0);
                EXPECT_LT(control.tab, static_cast<int>(mainTabs().size()));
            }
            EXPECT_GT(control.place.width, 0);
            EXPECT_GT(control.place.height, 0);
        }
    }
}

TEST(Catalogue, TabsWindowsAndListsMatchTheLayout) {
    ASSERT_EQ(mainTabs().size(), 13u);
    EXPECT_EQ(mainTabs()[0].caption, "手机综合查询");
    EXPECT_EQ(mainTabs()[11].caption, "店铺315");
    // Only tab 8 has a hint. The equality fails both for a missing hint there and for a hint on
    // any other tab.
    for (size_t i = 0; i < mainTabs().size(); ++i) EXPECT_EQ(!mainTabs()[i].hint.empty(), i == 8);

    EXPECT_EQ(windowEntry(WindowId::Main).title, "衡宇电商青隼综合信息查询系统V3.0");
    EXPECT_EQ(windowEntry(WindowId::ShopComplaint).place.width, 789);
    EXPECT_EQ(windowByName("AccountReportWindow"), WindowId::AccountReport);
    EXPECT_EQ(windowByName("NoWindow"), std::nullopt);

    auto ranking = listColumns(*findControl(WindowId::Main, "超级列表框_排名"));
    ASSERT_EQ(ranking.size(), 10u);
    EXPECT_EQ(ranking[8].title, "商品ID");
    EXPECT_EQ(ranking[8].width, 100);
    auto videos = listColumns(*findControl(WindowId::Main, "超级列表框2"));
    EXPECT_EQ(videos[0].title, "ID");
    EXPECT_EQ(videos[0].width, 0);
    EXPECT_EQ(comboItems(*findControl(WindowId::AccountReport, "组合框旺旺")).size(), 18u);

    int hiddenInputs = 0;
    for (const auto& control : windowEntry(WindowId::Main).controls)
        if (control.hidden() && control.kind == ControlKind::Edit) ++hiddenInputs;
    // Exactly 28 main-window edit boxes are hidden, so adding or dropping one shows here.
    EXPECT_EQ(hiddenInputs, 28);
}

// Each row of the event table must name something that can raise that event.
TEST(EventTable, EveryRowNamesAControlOfTheRightKindOrAShownMenuItem) {
    // Created rows carry no source, and menu rows must name an item of their menu. Every other row
    // must name a control whose kind can raise the row's event.
    for (const auto& binding : eventTable()) {
        SCOPED_TRACE(std::string(binding.source));
        ASSERT_NE(binding.handler, nullptr);
        if (binding.event == EventKind::Created) {
            EXPECT_TRUE(binding.source.empty());
            continue;
        }
        if (binding.event == EventKind::MenuChosen) {
            const MenuEntry* menu = findMenu(binding.menu);
            ASSERT_NE(menu, nullptr);
            EXPECT_NE(std::find(menu->items.begin(), menu->items.end(), binding.source), menu->items.end());
            continue;
        }
        const ControlEntry* control = findControl(binding.window, binding.source);
        ASSERT_NE(control, nullptr);
        // A combo box picks an item, a list a row.
        if (binding.event == EventKind::SelectionChanged) {
            EXPECT_TRUE(control->kind == ControlKind::ComboBox || control->kind == ControlKind::ListView);
            continue;
        }
        // Maps each remaining event to the control kind that raises it. Any event not listed is
        // expected from a button.
        const ControlKind expected = [&] {
            switch (binding.event) {
            case EventKind::Click: return ControlKind::Button;
            case EventKind::SelectionChanged: return ControlKind::ComboBox;
            case EventKind::TabChanged: return ControlKind::TabControl;
            case EventKind::RightClick: return ControlKind::ListView;
            case EventKind::DateChanged: return ControlKind::DateBox;
            default: return ControlKind::Button;
            }
        }();
        EXPECT_EQ(control->kind, expected);
    }
    // Every popup menu can be shown by some right click.
    for (const auto& menu : popupMenus()) {
        bool chosen = false;
        // A popup menu counts as shown when any binding names it.
        for (const auto& binding : eventTable()) chosen |= binding.menu == menu.name;
        EXPECT_TRUE(chosen) << menu.name;
    }
    // The paid-placement list's export item has no handler.
    EXPECT_EQ(findBinding(WindowId::Main, "导出全部信息", EventKind::MenuChosen, "直通车综合查询"), nullptr);
    // The same item under the other menu does have a handler, so the null above belongs to that
    // one menu only.
    EXPECT_NE(findBinding(WindowId::Main, "导出全部信息", EventKind::MenuChosen, "手机综合查询"), nullptr);
}

}  // namespace
}  // namespace qingsun
