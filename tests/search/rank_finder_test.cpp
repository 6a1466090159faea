// The organic and paid rank of one item on tab 5, against the double.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/search/search_fixture.h"

namespace qingsun::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Title of the verdict messages; asks and warnings use the hint title instead.
const std::string kDefaultTitle = "信息：";

class RankFinderTest : public SearchTest {
protected:
    // Reads the current text of a named control in the main window.
    std::string label(std::string_view name) { return ui.controls.getText(namedControl(WindowId::Main, name)); }

    // Fills the organic keyword and id boxes and presses that tab's button.
    void findOrganic(const std::string& keyword, const std::string& id) {
        ui.setText("编辑框_关键词pm", keyword);
        ui.setText("编辑框_id", id);
        ui.click("获取2");
    }
    // Same as findOrganic for the paid tab, which has its own boxes and button.
    void findPaid(const std::string& keyword, const std::string& id) {
        ui.setText("编辑框_关键词ztc", keyword);
        ui.setText("编辑框_idztc", id);
        ui.click("获取3");
    }
};

// One rank everywhere: the label gives the overall rank, as the listing numbers the row, and
// where it stands. After a page that could not be read no overall rank is counted.
TEST_F(RankFinderTest, TheLabelShowsTheOverallRankAndWhereItWasFound) {
    // failedPage names the one page that answers with a verification body; the label must then
    // drop the overall rank.
    struct Case {
        const char* name;
        bool paid;
        std::string item;
        int failedPage;  // answers a verification page; 0 for none
        std::string label;
        std::size_t requests;
    };
    // Overall rank is (page − 1) × 20 + place: page 2 place 5 gives 25 and page 2 place 9 gives
    // 29.
    const Case cases[] = {
        {"organic, page 2 place 5", false, dressId(2, 5), 0, "综合手机端排名查询：25名（第2页第5位）", 2},
        {"paid, page 1 place 9", true, dressId(1, 9), 0, "手机端直通车综合排名：9名（第1页第9位）", 1},
        {"paid, page 2 place 9", true, dressId(2, 9), 0, "手机端直通车综合排名：29名（第2页第9位）", 2},
        {"organic after a failed first page", false, dressId(2, 5), 1,
         "综合手机端排名查询：第2页第5位（之前有1页没能读取，总排名不明）", 2},
        {"paid after a failed second page", true, dressId(3, 16), 2,
         "手机端直通车综合排名：第3页第16位（之前有1页没能读取，总排名不明）", 3},
        {"organic, a failed page after it counts for nothing", false, dressId(1, 5), 2,
         "综合手机端排名查询：5名（第1页第5位）", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearFaults();
        service().clearRequests();
        // Faults and the request log are reset for each case, so the request counts cover only
        // this search.
        if (c.failedPage) {
            FaultOptions options;
            options.body = R"({"ret":["FAIL_SYS_USER_VALIDATE::请完成安全验证"],"data":{}})";
            options.whenQuery = "page";
            options.is = std::to_string(c.failedPage);
            service().setFault("/search", "body", options);
        }
        FeatureContext fresh{service().config(), service().environment()};
        fresh.setText(c.paid ? "编辑框_关键词ztc" : "编辑框_关键词pm", "连衣裙");
        fresh.setText(c.paid ? "编辑框_idztc" : "编辑框_id", c.item);
        fresh.click(c.paid ? "获取3" : "获取2");
        EXPECT_EQ(fresh.controls.getText(namedControl(WindowId::Main, c.paid ? "透明标签ztc" : "透明标签jg")), c.label);
        // The verdict is the same found message even when the overall rank is unknown.
        EXPECT_THAT(fresh.messages(),
                    ElementsAre(ShownMessage{kDefaultTitle, c.paid ? "恭喜您直通车正常" : "恭喜你宝贝正常！"}));
        EXPECT_EQ(searchRequestLines().size(), c.requests);
    }
    service().clearFaults();
}

// The paid search tries 20 pages before giving up, twice the 10 of the organic search.
TEST_F(RankFinderTest, AnOrganicItemIsNeverAPaidOneAfterTwentyPages) {
    findPaid("连衣裙", dressId(2, 5));
    EXPECT_EQ(label("透明标签ztc"), "手机端直通车综合排名：") << "the label keeps its caption";
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{kDefaultTitle, "很遗憾没有找到您的直通车"}));
    EXPECT_EQ(searchRequestLines().size(), 20u);
}

// A new search clears the label first: a miss never leaves the previous item's rank standing.
TEST_F(RankFinderTest, IdsAreComparedExactlyAndAMissLeavesNoRank) {
    findOrganic("连衣裙", dressId(1, 5));
    EXPECT_EQ(label("透明标签jg"), "综合手机端排名查询：5名（第1页第5位）");
    // The trailing space makes the id miss: ids are compared exactly, with no trimming.
    findOrganic("连衣裙", dressId(1, 7) + " ");
    EXPECT_EQ(label("透明标签jg"), "综合手机端排名查询：") << "no rank after a miss";
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{kDefaultTitle, "恭喜你宝贝正常！"},
                                           ShownMessage{kDefaultTitle, "手机前10屏没有找到亲的商品！"}));
    // One request for the first search's page-1 hit, then all 10 pages for the miss.
    EXPECT_EQ(searchRequestLines().size(), 1u + 10u);
}

// A dead network is not "your item is not in the top ten screens".
TEST_F(RankFinderTest, NetworkFailureOnEveryPageSaysTheServiceCouldNotBeReached) {
    // With every request reset, the organic search tries all 10 pages and the paid search all 20,
    // and each ends with the same warning.
    service().setFault("/search", "reset");
    findOrganic("连衣裙", dressId(1, 1));
    findPaid("连衣裙", dressId(1, 3));
    const ShownMessage unreachable{"朔岚电商学院友情提示：", "无法连接搜索服务：712 服务器未响应!", MessageIcon::Warning};
    EXPECT_THAT(ui.messages(), ElementsAre(unreachable, unreachable));
    EXPECT_EQ(searchRequestLines().size(), 10u + 20u);
}

TEST_F(RankFinderTest, SomePagesAnsweringKeepsTheNotFoundVerdict) {
    FaultOptions firstPage;  // answers once with a page that lacks the item; then the network dies
    firstPage.times = 1;
    firstPage.body = R"({"listItem":[{"itemNumId":"1"}]})";
    service().setFault("/search", "body", firstPage);
    // Set after the one-time body, so the first request gets a page without the item and every
    // later request is reset.
    service().setFault("/search", "reset");
    findOrganic("连衣裙", dressId(1, 1));
    // Because one page did answer, the verdict is "not found" rather than "unreachable".
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{kDefaultTitle, "手机前10屏没有找到亲的商品！"}));
}

TEST_F(RankFinderTest, AStopEndsTheSearchWithoutAVerdict) {
    findPaid("连衣裙", dressId(1, 3));
    EXPECT_EQ(label("透明标签ztc"), "手机端直通车综合排名：3名（第1页第3位）");
    service().clearRequests();
    // The 200 ms delay keeps the program waiting long enough for the hook below to ask for a stop.
    service().setFault("/search", "delay", lasting(200));  // long enough for the wait hook to run
    ui.program.network().whileWaiting = [&] { ui.controls.requestStop(); };
    findPaid("连衣裙", dressId(3, 9));
    EXPECT_EQ(searchRequestLines().size(), 1u);
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{kDefaultTitle, "恭喜您直通车正常"}));
    // The label was cleared before the search began, so a stopped search leaves no rank from the
    // earlier item.
    EXPECT_EQ(label("透明标签ztc"), "手机端直通车综合排名：") << "the earlier item's rank is gone";
}

TEST_F(RankFinderTest, MissingKeywordOrIdAsksForItWithoutARequest) {
    const std::string hint = "朔岚电商学院友情提示：";
    findOrganic("", "1");
    findOrganic("连衣裙", "");
    findPaid("", "1");
    findPaid("连衣裙", "");
    // Each tab asks with its own single text, whether the keyword or the id is missing.
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{hint, "请填写关键词"}, ShownMessage{hint, "请填写关键词"},
                                           ShownMessage{hint, "请填内容"}, ShownMessage{hint, "请填内容"}));
    EXPECT_THAT(searchRequestLines(), IsEmpty());
}

}  // namespace
}  // namespace qingsun::testing
