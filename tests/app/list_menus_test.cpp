// The menu items of the result lists: copying a cell, opening a link or an item page.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "text/web_address.h"
#include "tests/support/feature_context.h"

namespace qingsun::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A menu item to choose, the list it reads, the column of the cell it uses, and what it must
// produce.
struct MenuCase {
    std::string menu;
    std::string item;
    std::string list;
    int column;
    std::string result;  // the clipboard text, or the opened address
};

// Only the item host is set; every other setting keeps its default.
Config withItemHost(std::string host) {
    Config config;
    config.hosts.itemTaobao = std::move(host);
    return config;
}

// A list of three rows whose cells name their place: "r1c3" is row 1, column 3.
void fillNamedCells(FeatureContext& ui, const std::string& list, int columns) {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < 3; ++row) {
        auto& cells = rows.emplace_back();
        for (int column = 0; column < columns; ++column)
            cells.push_back("r" + std::to_string(row) + "c" + std::to_string(column));
    }
    ui.fillList(list, rows);
    // Row 1 is selected rather than row 0, so a handler that read the first row instead of the
    // current one would copy or open the wrong cell.
    ui.controls.listSelectRow(namedControl(WindowId::Main, list), 1);
}

// Each case builds a fresh FeatureContext, so the clipboard and the messages start empty. The
// keyword list copies column 1, the tag list column 2 and the review list column 1.
TEST(ListMenusTest, CopyItemsPutTheCellOfTheCurrentRowOnTheClipboard) {
    const MenuCase cases[] = {
        {"关键词联想", "复制关键词", "超级列表框关键词1", 1, "已经复制！"},
        {"关键词联想", "复制标签", "超级列表框1", 2, "已经复制！"},
        {"复制评价", "评价复制", "超级列表框_评价", 1, "复制成功"},
    };
    for (const MenuCase& c : cases) {
        FeatureContext ui;
        fillNamedCells(ui, c.list, 3);
        ASSERT_TRUE(ui.chooseMenuItem(c.menu, c.item)) << c.item;
        EXPECT_EQ(ui.controls.clipboardText(), "r1c" + std::to_string(c.column)) << c.item;

        // With no current row the clipboard is emptied, and the message still follows.
        ui.controls.listSelectRow(namedControl(WindowId::Main, c.list), -1);
        ui.chooseMenuItem(c.menu, c.item);
        EXPECT_EQ(ui.controls.clipboardText(), "") << c.item;
        // Two equal messages are expected, one from each choice, so the message appears even when
        // nothing was copied.
        EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{"信息：", c.result}, ShownMessage{"信息：", c.result}));
        EXPECT_THAT(ui.opened(), IsEmpty());
    }
}

TEST(ListMenusTest, ItemPagesOpenOnTheConfiguredHostWithTheIdUnchanged) {
    const MenuCase cases[] = {
        {"手机综合查询", "打开商品", "超级列表框_排名", 8, "https://item.test:8443/item.htm?id=r1c8"},
        {"直通车综合查询", "打开直通车商品", "超级列表框_直通车", 4, "https://item.test:8443/item.htm?id=r1c4"},
    };
    for (const MenuCase& c : cases) {
        FeatureContext ui(withItemHost("item.test:8443"));
        fillNamedCells(ui, c.list, 10);
        ASSERT_TRUE(ui.chooseMenuItem(c.menu, c.item));
        EXPECT_THAT(ui.opened(), ElementsAre(c.result));
        EXPECT_THAT(ui.messages(), IsEmpty());

        // A default Config has no item host, so choosing the item opens nothing.
        FeatureContext noHost;
        fillNamedCells(noHost, c.list, 10);
        noHost.chooseMenuItem(c.menu, c.item);
        EXPECT_THAT(noHost.opened(), IsEmpty()) << "no item host, nothing to open";
    }
}

// Only http and https links open, in either letter case, and only with something after "//". An
// empty link, another scheme, a bare path, a leading space, an embedded newline and a link without
// a scheme all show the message instead.
TEST(ListMenusTest, ComplaintLinksOpenOnlyWhenTheyAreWebAddresses) {
    struct LinkCase {
        std::string link;
        bool opens;
    };
    const LinkCase cases[] = {
        {"https://shop.example.com/shop.htm?id=1", true},
        {"http://a.example", true},
        {"HTTPS://A.EXAMPLE/x", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"smb://host/share", false},
        {"https://", false},
        {" https://a.example", false},
        {"https://a.example/\n--help", false},
        {"www.example.com", false},
    };
    for (const LinkCase& c : cases) {
        FeatureContext ui;
        // One row whose fourth cell, index 3, holds the link.
        ui.fillList("超级列表框店铺", {{"店", "理由", "时间", c.link}});
        ui.controls.listSelectRow(mainControl("超级列表框店铺"), 0);
        ASSERT_TRUE(ui.chooseMenuItem("打开店铺", "打开链接"));
        if (c.opens) {
            EXPECT_THAT(ui.opened(), ElementsAre(c.link));
            EXPECT_THAT(ui.messages(), IsEmpty()) << c.link;
        } else {
            EXPECT_THAT(ui.opened(), IsEmpty()) << c.link;
            EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{"信息：", "不是有效的网址"})) << c.link;
        }
        // isWebAddress must agree with the menu on every case, so the menu's decision and the
        // function are checked together.
        EXPECT_EQ(isWebAddress(c.link), c.opens) << c.link;
    }
}

}  // namespace
}  // namespace qingsun::testing
