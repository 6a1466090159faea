// Tab 11 and the complaint window against a private copy of the community databases.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/community/community_fixture.h"

namespace qingsun::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// search chooses the kind without raising an event, so only the click fills the list;
// fillComplaint and submit drive the complaint window, which must already be open.
class ShopComplaintsTest : public CommunityUiTest {
protected:
    void search(int kind, std::string_view text) {
        controls().selectItem(namedControl(M, "组合框店铺"), kind);  // no event: only the search is wanted
        set(M, "编辑框店铺", text);
        raise(M, "按钮店铺搜索", EventKind::Click);
    }
    void fillComplaint(std::string_view shop, std::string_view title, std::string_view link, std::string_view reason) {
        set(S, "编辑框名称", shop);
        set(S, "编辑框标题", title);
        set(S, "编辑框链接", link);
        set(S, "编辑框原因", reason);
    }
    void submit() { raise(S, "店铺提交", EventKind::Click); }
};

TEST_F(ShopComplaintsTest, EitherSearchKindListsTheFirstFiftyComplaints) {
    // The columns are read in the order the list shows them after its serial column, and rows in
    // the order the listing is expected to show them.
    const Rows stored = copy->rows("dpts", "dpmc,spbt,splj,tsll,jtyy,tjsj");
    std::vector<std::string> firstShops = cellsOf(stored, 0);
    // A listing shows only the first 50 complaints, so only their shop names are expected.
    firstShops.resize(50);
    for (const int kind : {1, 0}) {
        // A leftover "old" row would break the size check if the listing appended instead of
        // replacing.
        ui().fillList("超级列表框店铺", {{"old"}});
        select(M, "组合框店铺", kind);
        const auto rows = ui().rows("超级列表框店铺");
        ASSERT_EQ(rows.size(), 50u) << kind;
        EXPECT_EQ(column("超级列表框店铺", 0), numbered(50));
        EXPECT_EQ(column("超级列表框店铺", 1), firstShops);
        // Row 11 is compared cell by cell with the stored row, NULL shown as "".
        for (int cell = 0; cell < 6; ++cell) EXPECT_EQ(rows[11][cell + 1], stored[11][cell].value_or("")) << cell;
        EXPECT_EQ(text(M, "店铺标签"), "总数：50");
    }
    // Row 11 is the complaint whose link column is NULL.
    EXPECT_EQ(ui().rows("超级列表框店铺")[11][3], "") << "the link that is NULL";
    EXPECT_THAT(newMessages(), IsEmpty());
}

TEST_F(ShopComplaintsTest, ASearchLooksInTheShopNameOrTheItemTitle) {
    // A blank search matches every one of the 80 complaints, and its label reads "总数据:" rather
    // than the listing's "总数：".
    search(0, "  ");
    EXPECT_EQ(ui().rows("超级列表框店铺").size(), 80u);
    EXPECT_EQ(text(M, "店铺标签"), "总数据:80");
    // An ideographic space is blank too; searching titles finds 79, since one complaint has no
    // title.
    search(1, "\u3000");
    EXPECT_EQ(text(M, "店铺标签"), "总数据:79") << "one complaint has no item title";

    const long long flagships =
        copy->admin.number("SELECT COUNT(*) FROM " + copy->table("dpts") + " WHERE dpmc LIKE '%旗舰店%'");
    ASSERT_GT(flagships, 0);
    // Spaces around the text are trimmed, so the count matches the plain LIKE count.
    search(0, " 旗舰店 ");
    EXPECT_EQ(text(M, "店铺标签"), "总数据:" + std::to_string(flagships));
    for (const std::string& shop : column("超级列表框店铺", 1)) EXPECT_THAT(shop, ::testing::HasSubstr("旗舰店"));
    search(1, "旗舰店");
    // Finding nothing leaves the list and the label from the previous search.
    EXPECT_THAT(newMessages(), ElementsAre("信息：|没有找到！")) << "no title holds a shop's name";
    EXPECT_EQ(text(M, "店铺标签"), "总数据:" + std::to_string(flagships)) << "list and label stay";
    search(1, "");
    EXPECT_THAT(newMessages(), ElementsAre("衡宇友情提示|搜索内容不能为空"));
}

TEST_F(ShopComplaintsTest, AComplaintNeedsEveryTextAndALinkThatIsNotOneSpace) {
    raise(M, "按钮店铺曝光", EventKind::Click);
    struct Case {
        const char* shop;
        const char* title;
        const char* link;
        const char* reason;
    };
    // Each refused case leaves one box empty, or the link a single space.
    const Case refused[] = {{"", "标题", "链接", "原因"}, {"店铺", "", "链接", "原因"}, {"店铺", "标题", "", "原因"},
                            {"店铺", "标题", " ", "原因"}, {"店铺", "标题", "链接", ""}};
    for (const Case& c : refused) {
        fillComplaint(c.shop, c.title, c.link, c.reason);
        submit();
        EXPECT_THAT(newMessages(), ElementsAre("友情提示！|请填写相应的信息谢谢合作！")) << c.link;
    }
    EXPECT_EQ(copy->rowCount("dpts"), kComplaintRows);

    // Two spaces pass the check and are stored as nothing once trimmed.
    select(S, "组合框店铺类型", 2);
    // Trimming removes ordinary and ideographic spaces at both ends; the two-space link passes the
    // check and is stored as "".
    fillComplaint(" 诚信数码专营店\u3000", "无线蓝牙耳机", "  ", "\u3000好评返现后删除了差评 ");
    submit();
    EXPECT_THAT(newMessages(), ElementsAre("信息：|提交成功"));
    for (const char* box : {"编辑框名称", "编辑框标题", "编辑框链接", "编辑框原因"}) EXPECT_EQ(text(S, box), "") << box;
    // After submitting, the text boxes are cleared but the type combo keeps its choice.
    EXPECT_EQ(text(S, "组合框店铺类型"), "恶意删除评价");
    const Rows stored = copy->admin.rows("SELECT dpmc,spbt,splj,tsll,jtyy,ip FROM " + copy->table("dpts") +
                                         " ORDER BY id DESC LIMIT 1");
    // The ip column is expected to hold "" for this submission.
    EXPECT_THAT(stored, ElementsAre(ElementsAre(Cell("诚信数码专营店"), Cell("无线蓝牙耳机"), Cell(""),
                                                Cell("恶意删除评价"), Cell("好评返现后删除了差评"), Cell(""))));

    // A search on part of the new shop name finds only the complaint just stored.
    search(0, "诚信数码");
    EXPECT_THAT(ui().rows("超级列表框店铺"), ElementsAre(Contains("好评返现后删除了差评")));
}

}  // namespace
}  // namespace qingsun::testing
