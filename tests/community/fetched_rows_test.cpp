// What the community lists fetch from the shared server: the rows they show and no more. The
// server counts the rows it sent to each login, and every test has logins of its own.

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/community/community_fixture.h"

namespace qingsun::testing {
namespace {

class FetchedRowsTest : public CommunityUiTest {
protected:
    void SetUp() override {
        CommunityUiTest::SetUp();
        // Per-login statistics; they only count, so other tests running meanwhile do not mind.
        if (copy) copy->admin.run("SET GLOBAL userstat = 1");
    }
    long long rowsSentTo(const std::string& user) {
        const Rows found = copy->admin.rows("SELECT ROWS_SENT FROM information_schema.USER_STATISTICS WHERE USER = '" + user + "'");
        return found.empty() ? 0 : std::stoll(*found.at(0).at(0));
    }
};

TEST_F(FetchedRowsTest, AListingFetchesTheRowsItShowsAndASearchWhatItFound) {
    // The tables hold 120, 80 and 300 rows.
    struct Case {
        const char* what;
        std::function<void()> run;
        bool video;
        const char* list;
        long long shown;
    };
    const Case cases[] = {
        {"account listing", [this] { enterTab(10); }, false, "超级列表框云数据", 50},
        {"shop listing", [this] { select(M, "组合框店铺", 1); }, false, "超级列表框店铺", 50},
        {"account search", [this] {
             set(M, "编辑框云搜索", " ");
             raise(M, "按钮_cx", EventKind::Click);
         }, false, "超级列表框云数据", 120},
        {"video listing, every row shown", [this] { raise(M, "按钮5", EventKind::Click); }, true,
         "超级列表框2", 300},
    };
    for (const Case& c : cases) {
        const std::string user = c.video ? copy->config().videoUser : copy->config().mainUser;
        const long long before = rowsSentTo(user);
        c.run();
        EXPECT_EQ(static_cast<long long>(ui().rows(c.list).size()), c.shown) << c.what;
        EXPECT_EQ(rowsSentTo(user) - before, c.shown) << c.what;
    }
    EXPECT_THAT(newMessages(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace qingsun::testing
