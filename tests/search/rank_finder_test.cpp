// The organic and paid rank of one item on tab 5, against the double.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/search/search_fixture.h"

namespace qingsun::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kDefaultTitle = "信息：";

class RankFinderTest : public SearchTest {
protected:
    std::string label(std::string_view name) { return ui.controls.getText(namedControl(WindowId::Main, name)); }

    void findOrganic(const std::string& keyword, const std::string& id) {
        ui.setText("编辑框_关键词pm", keyword);
        ui.setText("编辑框_id", id);
        ui.click("获取2");
    }
    void findPaid(const std::string& keyword, const std::string& id) {
        ui.setText("编辑框_关键词ztc", keyword);
        ui.setText("编辑框_idztc", id);
        ui.click("获取3");
    }
};

TEST_F(RankFinderTest, ItemAtPlaceFiveOfPageTwoIsFifthAfterTwoPages) {
    findOrganic("连衣裙", dressId(2, 5));
    EXPECT_EQ(label("透明标签jg"), "综合手机端排名查询：5名");
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{kDefaultTitle, "恭喜你宝贝正常！"}));
    EXPECT_EQ(searchRequestLines().size(), 2u);
}

TEST_F(RankFinderTest, PaidRankIsThePlaceOnThePageAmongAllItems) {
    // The second paid placement of page 1 stands at place 9.
    findPaid("连衣裙", dressId(1, 9));
    EXPECT_EQ(label("透明标签ztc"), "手机端直通车综合排名：9名");
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{kDefaultTitle, "恭喜您直通车正常"}));
    EXPECT_EQ(searchRequestLines().size(), 1u);
}

TEST_F(RankFinderTest, AnOrganicItemIsNeverAPaidOneAfterTwentyPages) {
    findPaid("连衣裙", dressId(2, 5));
    EXPECT_EQ(label("透明标签ztc"), "手机端直通车综合排名：") << "the label keeps its caption";
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{kDefaultTitle, "很遗憾没有找到您的直通车"}));
    EXPECT_EQ(searchRequestLines().size(), 20u);
}

TEST_F(RankFinderTest, IdsAreComparedExactly) {
    findOrganic("连衣裙", dressId(1, 5));
    EXPECT_EQ(label("透明标签jg"), "综合手机端排名查询：5名");
    findOrganic("连衣裙", dressId(1, 7) + " ");
    EXPECT_EQ(label("透明标签jg"), "综合手机端排名查询：5名") << "a miss leaves the earlier result";
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{kDefaultTitle, "恭喜你宝贝正常！"},
                                           ShownMessage{kDefaultTitle, "手机前10屏没有找到亲的商品！"}));
    EXPECT_EQ(searchRequestLines().size(), 1u + 10u);
}

// A dead network is not "your item is not in the top ten screens".
TEST_F(RankFinderTest, NetworkFailureOnEveryPageSaysTheServiceCouldNotBeReached) {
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
    service().setFault("/search", "reset");
    findOrganic("连衣裙", dressId(1, 1));
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{kDefaultTitle, "手机前10屏没有找到亲的商品！"}));
}

TEST_F(RankFinderTest, AStopEndsTheSearchWithoutAVerdict) {
    service().setFault("/search", "delay", lasting(200));  // long enough for the wait hook to run
    ui.program.network().whileWaiting = [&] { ui.controls.requestStop(); };
    findOrganic("连衣裙", dressId(3, 1));
    EXPECT_EQ(searchRequestLines().size(), 1u);
    EXPECT_THAT(ui.messages(), IsEmpty());
}

TEST_F(RankFinderTest, MissingKeywordOrIdAsksForItWithoutARequest) {
    const std::string hint = "朔岚电商学院友情提示：";
    findOrganic("", "1");
    findOrganic("连衣裙", "");
    findPaid("", "1");
    findPaid("连衣裙", "");
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{hint, "请填写关键词"}, ShownMessage{hint, "请填写关键词"},
                                           ShownMessage{hint, "请填内容"}, ShownMessage{hint, "请填内容"}));
    EXPECT_THAT(searchRequestLines(), IsEmpty());
}

}  // namespace
}  // namespace qingsun::testing
