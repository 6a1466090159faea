// Tab 10 and the report window against a private copy of the community databases.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/community/community_fixture.h"
#include "tests/support/double_process.h"

namespace qingsun::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

// The columns read from the private copy to build the expected rows. Their order must match the
// list's columns after the row number, because shown() appends the cells in this order.
const char* const kColumns = "zh,zplx,pzxx,bpjg,bpsj,tjsj";

class AccountReportsTest : public CommunityUiTest {
protected:
    // Each call overwrites the search box before clicking the query button, so a search never
    // carries text over from the previous one.
    void search(std::string_view text) {
        set(M, "编辑框云搜索", text);
        raise(M, "按钮_cx", EventKind::Click);
    }
    // All three boxes are set on every call, so passing an empty string leaves that box blank and
    // lets a test leave out exactly one field.
    void fillReport(std::string_view account, std::string_view details, std::string_view story) {
        set(R, "账号输入", account);
        set(R, "编辑框详细信息", details);
        set(R, "编辑框被骗经过", story);
    }
    // Clicking the submit button of the report window; the tests below show it stores nothing
    // until a fraud date has been chosen.
    void submit() { raise(R, "按钮1", EventKind::Click); }
    // The list as the table's rows would show it: numbered, NULL as an empty cell.
    std::vector<std::vector<std::string>> shown(const Rows& rows) {
        // The number is taken from expected.size() + 1 before the row is pushed. For example, rows
        // {{"a", NULL}} become {{"1", "a", ""}}.
        std::vector<std::vector<std::string>> expected;
        for (const auto& row : rows) {
            expected.push_back({std::to_string(expected.size() + 1)});
            for (const Cell& cell : row) expected.back().push_back(cell.value_or(""));
        }
        return expected;
    }
};

TEST_F(AccountReportsTest, EnteringTheTabListsTheFirstFiftyWangwangReports) {
    // Entering another tab first shows that the list is filled only when this tab is entered.
    enterTab(9);
    EXPECT_THAT(ui().rows("超级列表框云数据"), IsEmpty()) << "another tab lists nothing";
    enterTab(10);
    // The list is capped at fifty rows, so only the first fifty rows of the copy, in its order,
    // are expected. The label counts the rows shown, not the rows in the table.
    Rows all = copy->rows("ysjww", kColumns);
    all.resize(50);
    EXPECT_EQ(ui().rows("超级列表框云数据"), shown(all));
    EXPECT_EQ(text(M, "总数据"), "总数：50");
    EXPECT_THAT(newMessages(), IsEmpty());

    // Entering the tab again lists it again, but not while another kind is chosen.
    ui().fillList("超级列表框云数据", {{"old"}});
    enterTab(10);
    EXPECT_EQ(ui().rows("超级列表框云数据").size(), 50u);
    select(M, "组合框查询", 2);
    ui().fillList("超级列表框云数据", {{"old"}});
    enterTab(10);
    EXPECT_THAT(column("超级列表框云数据", 0), ElementsAre("old"));
}

TEST_F(AccountReportsTest, EachKindListsItsOwnTableWithEmptyCellsForNull) {
    // Kind 1 lists ysjwx and kind 2 lists ysjqq. Going back to kind 0 restores the capped count of
    // fifty.
    select(M, "组合框查询", 1);
    EXPECT_EQ(ui().rows("超级列表框云数据"), shown(copy->rows("ysjwx", kColumns)));
    EXPECT_EQ(text(M, "总数据"), "总数：18");
    select(M, "组合框查询", 2);
    EXPECT_EQ(ui().rows("超级列表框云数据"), shown(copy->rows("ysjqq", kColumns)));
    EXPECT_EQ(text(M, "总数据"), "总数：15");
    EXPECT_THAT(column("超级列表框云数据", 1), ::testing::Contains("")) << "the account that is NULL";
    select(M, "组合框查询", 0);
    EXPECT_EQ(text(M, "总数据"), "总数：50");

    // The table is emptied through the admin login. Choosing its kind then shows a message and
    // leaves the list and label exactly as kind 0 left them.
    copy->admin.run("TRUNCATE " + copy->table("ysjwx"));
    select(M, "组合框查询", 1);
    EXPECT_THAT(newMessages(), ElementsAre("信息：|表中无数据！"));
    EXPECT_EQ(text(M, "总数据"), "总数：50") << "an empty table leaves list and label";
    EXPECT_EQ(ui().rows("超级列表框云数据").size(), 50u);
}

TEST_F(AccountReportsTest, ASearchListsEveryMatchWithoutTheCap) {
    // Spaces only: an empty pattern, every account that is not NULL.
    search(" \u3000 ");
    EXPECT_EQ(ui().rows("超级列表框云数据"), shown(copy->rows("ysjww", kColumns)));
    EXPECT_EQ(text(M, "总数据"), "总数据:120");
    select(M, "组合框查询", 1);
    search("  ");
    EXPECT_EQ(text(M, "总数据"), "总数据:17") << "18 reports, one without an account";

    // The fourth stored account is looked for by six of its bytes, padded with spaces that the
    // search trims. The numbering check confirms the rows are renumbered from 1.
    const std::string account = *copy->rows("ysjwx", "zh").at(3).at(0);
    search(" " + account.substr(2, 6) + "\u3000");
    EXPECT_THAT(column("超级列表框云数据", 1), ::testing::Contains(account));
    EXPECT_EQ(column("超级列表框云数据", 0), numbered(static_cast<int>(ui().rows("超级列表框云数据").size())));
    EXPECT_THAT(newMessages(), IsEmpty());

    // A search that finds nothing shows a message and keeps the previous results. An empty box is
    // refused before any trimming, unlike the spaces-only search above.
    search("没有这样的账号");
    EXPECT_THAT(newMessages(), ElementsAre("信息：|没有找到！"));
    EXPECT_THAT(column("超级列表框云数据", 1), ::testing::Contains(account)) << "the list stays";
    search("");
    EXPECT_THAT(newMessages(), ElementsAre("衡宇友情提示|搜索内容不能为空"));
}

TEST_F(AccountReportsTest, AReportNeedsAnAccountAStoryAndAChosenFraudDate) {
    openWindow(R);
    // The details box is optional; the account and the story are not. Each omission gets the same
    // message.
    fillReport("骗子001", "电话13800000000", "");
    submit();
    fillReport("", "", "先付款后失联");
    submit();
    EXPECT_THAT(newMessages(), ElementsAre("友情提示！|请填写相应的信息谢谢合作！", "友情提示！|请填写相应的信息谢谢合作！"));

    // The date box shows today, but nothing was chosen in it yet.
    fillReport("骗子001", "", "先付款后失联");
    submit();
    EXPECT_THAT(newMessages(), ElementsAre("友情提示|请选择日期再次提交谢谢！"));
    EXPECT_EQ(text(R, "账号输入"), "骗子001") << "the form keeps its contents";
    EXPECT_EQ(copy->rowCount("ysjww"), kAccountRows);
}

TEST_F(AccountReportsTest, ASuccessfulReportClearsThreeBoxesAndTheChosenDateOutlivesTheWindow) {
    openWindow(R);
    // Option 6 of the kind box stores as its label. Leading and trailing spaces, including U+3000,
    // are trimmed from every box before the row is stored.
    chooseFraudDate({2024, 5, 1, 0, 0, 0});
    select(R, "组合框旺旺", 6);
    fillReport("\u3000 骗子001 ", " 电话13800000000\u3000", "  先付款后失联，共损失三千元。");
    submit();
    EXPECT_THAT(newMessages(), ElementsAre("信息：|提交成功"));
    for (const char* box : {"账号输入", "编辑框详细信息", "编辑框被骗经过"}) EXPECT_EQ(text(R, box), "") << box;
    EXPECT_EQ(text(R, "组合框旺旺"), "退款诈骗");
    EXPECT_EQ(controls().snapshot(namedControl(R, "日期框1")).date, (DateTime{2024, 5, 1, 0, 0, 0}));

    // The fixture configures no lookup page, so ip is stored empty. bpsj holds the chosen date
    // with its zero time left out, and tjsj holds the submission time.
    const Rows stored = copy->rows("ysjww", "zh,zplx,pzxx,bpjg,bpsj,ip,tjsj");
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(kAccountRows + 1));
    const auto& row = stored.back();
    EXPECT_EQ(row[0], "骗子001");
    EXPECT_EQ(row[1], "退款诈骗");
    EXPECT_EQ(row[2], "电话13800000000");
    EXPECT_EQ(row[3], "先付款后失联，共损失三千元。");
    EXPECT_EQ(row[4], "2024年5月1日");
    EXPECT_EQ(row[5], "") << "no lookup page configured";
    EXPECT_THAT(*row[6], MatchesRegex("20[0-9]+年[0-9]+月[0-9]+日.*"));

    // A later opening of the window starts empty and goes on with the date chosen before.
    raise(M, "按钮_曝光", EventKind::Click);
    EXPECT_EQ(text(R, "账号输入"), "");
    select(R, "组合框提交", 2);
    fillReport("123456789", "", "冒充客服");
    submit();
    EXPECT_THAT(newMessages(), ElementsAre("信息：|提交成功"));
    const Rows qq = copy->rows("ysjqq", "zh,pzxx,bpsj");
    EXPECT_THAT(qq.back(), ElementsAre(Cell("123456789"), Cell(""), Cell("2024年5月1日")));
    EXPECT_EQ(copy->rowCount("ysjww"), kAccountRows + 1);

    // The search finds the new report.
    search("骗子001");
    EXPECT_THAT(ui().rows("超级列表框云数据"),
                ElementsAre(ElementsAre("1", "骗子001", "退款诈骗", "电话13800000000", "先付款后失联，共损失三千元。",
                                        "2024年5月1日", *row[6])));
}

TEST_F(AccountReportsTest, TheSubmitterAddressIsWhatTheLookupPageSays) {
    // A separate context uses its own lookup double. DateChanged is dispatched after setDate,
    // because the date must be chosen, not merely shown, for a report to be accepted.
    DoubleProcess lookupPage;
    Config withPage = config();
    withPage.hosts.ipLookup = lookupPage.host("ip_lookup");
    FeatureContext window(withPage);
    window.controls.setDate(namedControl(R, "日期框1"), {2023, 1, 2, 0, 0, 0});
    dispatchEvent(window.context, R, "日期框1", EventKind::DateChanged);
    window.controls.setText(namedControl(R, "账号输入"), "有地址的举报");
    window.controls.setText(namedControl(R, "编辑框被骗经过"), "经过");
    dispatchEvent(window.context, R, "按钮1", EventKind::Click);

    // A page without the markers stores an empty address; the report still goes in.
    FaultOptions page;
    // The account and story are set again because a successful submission clears them. A page
    // without center markers yields an empty address.
    page.body = "<html>1.2.3.4</html>";
    lookupPage.setFault("/ic.asp", "body", page);
    window.controls.setText(namedControl(R, "账号输入"), "无地址的举报");
    window.controls.setText(namedControl(R, "编辑框被骗经过"), "经过");
    dispatchEvent(window.context, R, "按钮1", EventKind::Click);

    // A page far longer than any address is cut, said, and the report still goes in.
    page.body = "<center>" + std::string(300, '8') + "</center>" + std::string(70 * 1024, ' ');
    lookupPage.clearFaults();
    lookupPage.setFault("/ic.asp", "body", page);
    window.controls.setText(namedControl(R, "账号输入"), "长地址的举报");
    window.controls.setText(namedControl(R, "编辑框被骗经过"), "经过");
    dispatchEvent(window.context, R, "按钮1", EventKind::Click);

    const auto messages = window.messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_THAT(std::vector(messages.begin(), messages.begin() + 2),
                ElementsAre(ShownMessage{"信息：", "提交成功"}, ShownMessage{"信息：", "提交成功"}));
    EXPECT_EQ(messages[2].icon, MessageIcon::Warning);
    EXPECT_THAT(messages[2].text, ::testing::HasSubstr("公网地址查询的回应过长"));
    EXPECT_EQ(messages[3], (ShownMessage{"信息：", "提交成功"}));
    // Newest first: the three reports appear in reverse submission order.
    const Rows stored = copy->admin.rows("SELECT zh, ip, bpsj FROM " + copy->table("ysjww") + " ORDER BY id DESC LIMIT 3");
    EXPECT_THAT(stored, ElementsAre(ElementsAre(Cell("长地址的举报"), Cell(std::string(255, '8')), Cell("2023年1月2日")),
                                    ElementsAre(Cell("无地址的举报"), Cell(""), Cell("2023年1月2日")),
                                    ElementsAre(Cell("有地址的举报"), Cell("您的IP是：[127.0.0.1] 来自：本机回环地址"),
                                                Cell("2023年1月2日"))));
}

}  // namespace
}  // namespace qingsun::testing
