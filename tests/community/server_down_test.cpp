// Every community action when the server is down, silent or refuses the login: the action's own
// messages, and lists, labels and forms as they were.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/community/community_fixture.h"
#include "tests/support/silent_server.h"

namespace qingsun::testing {
namespace {

using ::testing::ElementsAre;

constexpr WindowId M = WindowId::Main;
constexpr WindowId R = WindowId::AccountReport;
constexpr WindowId S = WindowId::ShopComplaint;

struct Action {
    const char* name;
    void (*run)(FeatureContext&);
    std::vector<std::string> messages;
};

void raiseIn(FeatureContext& ui, WindowId window, std::string_view source, EventKind event) {
    dispatchEvent(ui.context, window, source, event);
}

const std::vector<std::string> kListingFailed = {"信息：|没有这个店铺", "信息：|表中无数据！"};

const Action kActions[] = {
    {"account listing", [](FeatureContext& ui) {
         ui.controls.selectTab(10);
         raiseIn(ui, M, "高级选择夹1", EventKind::TabChanged);
     }, kListingFailed},
    {"account kind", [](FeatureContext& ui) {
         ui.controls.selectItem(mainControl("组合框查询"), 1);
         raiseIn(ui, M, "组合框查询", EventKind::SelectionChanged);
     }, kListingFailed},
    {"shop listing", [](FeatureContext& ui) {
         raiseIn(ui, M, "组合框店铺", EventKind::SelectionChanged);
     }, kListingFailed},
    {"video listing", [](FeatureContext& ui) { raiseIn(ui, M, "按钮5", EventKind::Click); },
     kListingFailed},
    {"account search", [](FeatureContext& ui) {
         ui.setText("编辑框云搜索", "tb");
         raiseIn(ui, M, "按钮_cx", EventKind::Click);
     }, {"信息：|没有找到！"}},
    {"shop search", [](FeatureContext& ui) {
         ui.setText("编辑框店铺", "旗舰店");
         raiseIn(ui, M, "按钮店铺搜索", EventKind::Click);
     }, {"信息：|没有找到！"}},
    {"account report", [](FeatureContext& ui) {
         raiseIn(ui, M, "按钮_曝光", EventKind::Click);
         ui.controls.setDate(namedControl(R, "日期框1"), {2024, 5, 1, 0, 0, 0});
         raiseIn(ui, R, "日期框1", EventKind::DateChanged);
         ui.controls.setText(namedControl(R, "账号输入"), "骗子");
         ui.controls.setText(namedControl(R, "编辑框被骗经过"), "经过");
         raiseIn(ui, R, "按钮1", EventKind::Click);
     }, {"信息：|更新失败"}},
    {"shop complaint", [](FeatureContext& ui) {
         raiseIn(ui, M, "按钮店铺曝光", EventKind::Click);
         for (const char* box : {"编辑框名称", "编辑框标题", "编辑框链接", "编辑框原因"})
             ui.controls.setText(namedControl(S, box), "填了");
         raiseIn(ui, S, "店铺提交", EventKind::Click);
     }, {"信息：|更新失败"}},
};

class ServerDownTest : public CommunityUiTest {};

TEST_F(ServerDownTest, EachActionShowsItsMessagesAndKeepsWhatWasShown) {
    SilentServer silent;
    struct Server {
        const char* what;
        DatabaseConfig database;
    };
    std::vector<Server> servers = {{"nothing listens", copy->config()},
                                   {"accepts and never answers", copy->config()},
                                   {"refuses the login", copy->config()}};
    servers[0].database.port = 1;
    servers[1].database.port = silent.port();
    servers[1].database.connectTimeoutSeconds = 1;
    servers[2].database.mainPassword = servers[2].database.videoPassword = "wrong";

    for (const Server& server : servers) {
        for (const Action& action : kActions) {
            Config down = config();
            down.database = server.database;
            FeatureContext ui(down);
            for (const char* list : {"超级列表框云数据", "超级列表框店铺", "超级列表框2"}) ui.fillList(list, {{"1", "留着"}});
            action.run(ui);
            std::vector<std::string> shown;
            for (const ShownMessage& message : ui.messages()) shown.push_back(message.title + "|" + message.text);
            EXPECT_EQ(shown, action.messages) << server.what << ": " << action.name;
            for (const char* list : {"超级列表框云数据", "超级列表框店铺", "超级列表框2"})
                EXPECT_EQ(ui.rows(list).at(0).at(1), "留着") << server.what << ": " << action.name;
            EXPECT_EQ(ui.controls.getText(mainControl("总数据")), "总数据:");
            EXPECT_EQ(ui.controls.getText(mainControl("店铺标签")), "总数据：");
            if (std::string_view(action.name) == "account report")
                EXPECT_EQ(ui.controls.getText(namedControl(R, "账号输入")), "骗子") << "the form keeps its contents";
        }
    }
    EXPECT_GE(silent.accepted(), 8) << "every action really met the silent server";
}

}  // namespace
}  // namespace qingsun::testing
