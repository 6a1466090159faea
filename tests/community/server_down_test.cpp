// Every community action when there is no server to talk to: not configured, down, silent,
// refusing the login, dropping the answer midway, or stopped by the user. Each says what
// happened in one message (never "没有找到！" for a search that did not run), and lists, labels
// and forms stay as they were.

#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/community/community_fixture.h"
#include "tests/support/silent_server.h"
#include "tests/support/wait_until.h"

namespace qingsun::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::Contains;

const char* const kLists[] = {"超级列表框云数据", "超级列表框店铺", "超级列表框2"};

void raiseIn(FeatureContext& ui, WindowId window, std::string_view source, EventKind event) {
    dispatchEvent(ui.context, window, source, event);
}

struct Action {
    const char* name;
    void (*run)(FeatureContext&);
    bool video;   // uses the video login
    bool writes;  // a submission
};

const Action kActions[] = {
    {"account listing", [](FeatureContext& ui) {
         ui.controls.selectTab(10);
         raiseIn(ui, M, "高级选择夹1", EventKind::TabChanged);
     }, false, false},
    {"account kind", [](FeatureContext& ui) {
         ui.controls.selectItem(mainControl("组合框查询"), 1);
         raiseIn(ui, M, "组合框查询", EventKind::SelectionChanged);
     }, false, false},
    {"shop listing", [](FeatureContext& ui) { raiseIn(ui, M, "组合框店铺", EventKind::SelectionChanged); }, false, false},
    {"video listing", [](FeatureContext& ui) { raiseIn(ui, M, "按钮5", EventKind::Click); }, true, false},
    {"account search", [](FeatureContext& ui) {
         ui.setText("编辑框云搜索", "tb");
         raiseIn(ui, M, "按钮_cx", EventKind::Click);
     }, false, false},
    {"shop search", [](FeatureContext& ui) {
         ui.setText("编辑框店铺", "旗舰店");
         raiseIn(ui, M, "按钮店铺搜索", EventKind::Click);
     }, false, false},
    {"account report", [](FeatureContext& ui) {
         raiseIn(ui, M, "按钮_曝光", EventKind::Click);
         ui.controls.setDate(namedControl(R, "日期框1"), {2024, 5, 1, 0, 0, 0});
         raiseIn(ui, R, "日期框1", EventKind::DateChanged);
         ui.controls.setText(namedControl(R, "账号输入"), "骗子");
         ui.controls.setText(namedControl(R, "编辑框被骗经过"), "经过");
         raiseIn(ui, R, "按钮1", EventKind::Click);
     }, false, true},
    {"shop complaint", [](FeatureContext& ui) {
         raiseIn(ui, M, "按钮店铺曝光", EventKind::Click);
         for (const char* box : {"编辑框名称", "编辑框标题", "编辑框链接", "编辑框原因"})
             ui.controls.setText(namedControl(S, box), "填了");
         raiseIn(ui, S, "店铺提交", EventKind::Click);
     }, false, true},
};

std::vector<std::string> shownMessages(const FeatureContext& ui) {
    std::vector<std::string> shown;
    for (const ShownMessage& message : ui.messages()) shown.push_back(message.title + "|" + message.text);
    return shown;
}

void fillLists(FeatureContext& ui) {
    for (const char* list : kLists) ui.fillList(list, {{"1", "留着"}});
}

// What was on screen before the action is still there.
void expectNothingChanged(FeatureContext& ui, const std::string& what) {
    for (const char* list : kLists) EXPECT_EQ(ui.rows(list).at(0).at(1), "留着") << what << ": " << list;
    EXPECT_EQ(ui.controls.getText(mainControl("总数据")), "总数据:") << what;
    EXPECT_EQ(ui.controls.getText(mainControl("店铺标签")), "总数据：") << what;
}

class ServerDownTest : public CommunityUiTest {
protected:
    // The action run on a thread of its own, as the window would run it, until `waiting` holds;
    // then the user presses Esc. Returns once the action has ended.
    void stopWhile(FeatureContext& ui, const Action& action, const std::function<bool()>& waiting) {
        std::thread handler([&] { action.run(ui); });
        const bool reached = waitUntil(waiting);
        ui.controls.requestStop();
        handler.join();
        ui.controls.clearStop();
        EXPECT_TRUE(reached) << action.name << ": the wait to stop never came";
    }
    // Every table an action touches, locked by the administrator: the program's statements wait.
    void lockTables() {
        copy->admin.run("LOCK TABLES " + copy->table("ysjww") + " WRITE, " + copy->table("ysjwx") + " WRITE, " +
                        copy->table("dpts") + " WRITE, " + copy->table("sfst") + " WRITE");
    }
    // Statements of the copy's logins that the server holds, waiting for a table lock.
    long long heldStatements() {
        const DatabaseConfig database = copy->config();
        return copy->admin.number("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER IN ('" +
                                  database.mainUser + "','" + database.videoUser + "') AND INFO IS NOT NULL");
    }
};

TEST_F(ServerDownTest, WithNoServerConfiguredEveryActionSaysSoOnce) {
    SilentServer ipLookup;
    struct Missing {
        const char* key;
        void (*clear)(DatabaseConfig&);
        bool main, video;  // whose actions it leaves without a server
    };
    const Missing cases[] = {
        {"database.host", [](DatabaseConfig& d) { d.host.clear(); }, true, true},
        {"database.main_user", [](DatabaseConfig& d) { d.mainUser.clear(); }, true, false},
        {"database.video_user", [](DatabaseConfig& d) { d.videoUser.clear(); }, false, true},
    };
    for (const Missing& missing : cases) {
        for (const Action& action : kActions) {
            if (!(action.video ? missing.video : missing.main)) continue;
            Config none = config();
            missing.clear(none.database);
            // A submission learns it has nowhere to go before it asks anyone for an address.
            none.hosts.ipLookup = "127.0.0.1:" + std::to_string(ipLookup.port());
            FeatureContext ui(none);
            fillLists(ui);
            action.run(ui);
            const std::string what = std::string(missing.key) + ": " + action.name;
            EXPECT_THAT(shownMessages(ui), ElementsAre("信息：|没有配置社区数据库（" + std::string(missing.key) + "）")) << what;
            expectNothingChanged(ui, what);
        }
    }
    EXPECT_EQ(ipLookup.accepted(), 0);
}

TEST_F(ServerDownTest, AServerThatCannotBeReachedIsNamedWithTheReason) {
    SilentServer silent;
    struct Server {
        const char* what;
        DatabaseConfig database;
        const char* reason;  // the client library's words
    };
    std::vector<Server> servers = {{"nothing listens", copy->config(), ".*Can't connect to server on '127.0.0.1'.*"},
                                   {"accepts and never answers", copy->config(), ".*Lost connection.*handshake.*"},
                                   {"refuses the login", copy->config(), ".*Access denied for user.*"}};
    servers[0].database.port = 1;
    servers[1].database.port = silent.port();
    servers[1].database.connectTimeoutSeconds = 1;
    servers[2].database.mainPassword = servers[2].database.videoPassword = "wrong";

    for (const Server& server : servers) {
        for (const Action& action : kActions) {
            Config down = config();
            down.database = server.database;
            FeatureContext ui(down);
            fillLists(ui);
            action.run(ui);
            const std::string what = std::string(server.what) + ": " + action.name;
            EXPECT_THAT(shownMessages(ui), ElementsAre(MatchesRegex("信息：\\|无法连接社区数据库：" + std::string(server.reason))))
                << what;
            expectNothingChanged(ui, what);
            if (std::string_view(action.name) == "account report")
                EXPECT_EQ(ui.controls.getText(namedControl(R, "账号输入")), "骗子") << "the form keeps its contents";
        }
    }
    EXPECT_GE(silent.accepted(), 8) << "every action really met the silent server";
}

TEST_F(ServerDownTest, AnAnswerDroppedMidwayIsAFailureNeverNothingFound) {
    // The server takes each statement and holds it on a locked table; then the connection is cut.
    for (const Action& action : kActions) {
        FeatureContext ui(config());
        fillLists(ui);
        lockTables();
        std::thread handler([&] { action.run(ui); });
        EXPECT_TRUE(waitUntil([&] { return heldStatements() > 0; })) << action.name;
        const DatabaseConfig database = copy->config();
        for (const auto& row : copy->admin.rows("SELECT ID FROM information_schema.PROCESSLIST WHERE USER IN ('" +
                                                database.mainUser + "','" + database.videoUser + "')"))
            copy->admin.run("KILL CONNECTION " + *row.at(0));
        handler.join();
        copy->admin.run("UNLOCK TABLES");
        // A write cut off after it went out may have been stored: the user is told it is unknown.
        const std::string failure = action.writes ? "社区数据库没有回应：" : "社区数据库查询失败：";
        const std::string outcome = action.writes ? "，不能确定是否已提交" : "";
        EXPECT_THAT(shownMessages(ui),
                    ElementsAre(MatchesRegex("信息：\\|" + failure + ".*(Lost connection|server has gone away).*" + outcome)))
            << action.name;
        EXPECT_THAT(shownMessages(ui), Not(Contains("信息：|没有找到！"))) << action.name;
        expectNothingChanged(ui, action.name);
    }
    EXPECT_EQ(copy->rowCount("ysjww"), kAccountRows);
    EXPECT_EQ(copy->rowCount("dpts"), kComplaintRows);
}

TEST_F(ServerDownTest, EscEndsAWaitForTheServerAndSaysSo) {
    // Stopped while connecting to a server that never answers (its time-out is far off), and
    // while a statement waits on a locked table.
    SilentServer silent;
    for (const Action& action : kActions) {
        Config hanging = config();
        hanging.database.port = silent.port();
        FeatureContext ui(hanging);
        fillLists(ui);
        const int before = silent.accepted();
        stopWhile(ui, action, [&] { return silent.accepted() > before; });
        const std::string stopped = action.writes ? "信息：|已停止等待社区数据库，没有提交" : "信息：|已停止等待社区数据库";
        EXPECT_THAT(shownMessages(ui), ElementsAre(stopped)) << "connecting: " << action.name;
        expectNothingChanged(ui, action.name);
    }
    for (const Action& action : kActions) {
        FeatureContext ui(config());
        fillLists(ui);
        lockTables();
        stopWhile(ui, action, [&] { return heldStatements() > 0; });
        copy->admin.run("UNLOCK TABLES");
        // The server may still store a report whose answer the user gave up on.
        const std::string stopped =
            action.writes ? "信息：|已停止等待社区数据库，不能确定是否已提交" : "信息：|已停止等待社区数据库";
        EXPECT_THAT(shownMessages(ui), ElementsAre(stopped)) << "a held statement: " << action.name;
        expectNothingChanged(ui, action.name);
    }
}

}  // namespace
}  // namespace qingsun::testing
