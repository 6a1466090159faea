// What the two entry windows store beside the typed values, and what they do when the address
// lookup that precedes every submission gives no answer or is stopped.

#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "features/community/report_submission.h"
#include "tests/community/community_fixture.h"
#include "tests/support/double_process.h"
#include "tests/support/wait_until.h"

namespace qingsun::testing {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::Field;
using ::testing::StartsWith;

class SubmissionsTest : public CommunityUiTest {
protected:
    void report(std::string_view account, std::string_view story) {
        raise(M, "按钮_曝光", EventKind::Click);
        set(R, "账号输入", account);
        set(R, "编辑框被骗经过", story);
        raise(R, "按钮1", EventKind::Click);
    }
    void complain(std::string_view shop, std::string_view reason) {
        raise(M, "按钮店铺曝光", EventKind::Click);
        set(S, "编辑框名称", shop);
        set(S, "编辑框标题", "标题");
        set(S, "编辑框链接", "https://item.example/1");
        set(S, "编辑框原因", reason);
        raise(S, "店铺提交", EventKind::Click);
    }
    // One column of the newest row of a table, as stored.
    std::string newest(std::string_view table, std::string_view column) {
        const Rows rows = copy->admin.rows("SELECT " + std::string(column) + " FROM " + copy->table(table) +
                                           " ORDER BY id DESC LIMIT 1");
        return rows.at(0).at(0).value_or("(NULL)");
    }
};

TEST_F(SubmissionsTest, TheFraudDateIsTheDayTheBoxShowsWhateverItsTimeOfDay) {
    struct Case {
        DateTime chosen;
        const char* stored;
    };
    const Case cases[] = {
        {{2024, 5, 1, 14, 3, 22}, "2024年5月1日"},
        {{2024, 5, 1, 0, 0, 0}, "2024年5月1日"},
        {{2023, 12, 31, 23, 59, 59}, "2023年12月31日"},
        {{2021, 3, 7, 9, 0, 0}, "2021年3月7日"},
        {{2021, 3, 7, 0, 30, 0}, "2021年3月7日"},
    };
    for (const Case& c : cases) {
        chooseFraudDate(c.chosen);
        report("日期测试", "经过");
        EXPECT_THAT(newMessages(), ElementsAre("信息：|提交成功"));
        EXPECT_EQ(newest("ysjww", "bpsj"), c.stored) << c.stored;
    }
}

TEST_F(SubmissionsTest, MultiLineBoxesAreStoredWithWindowsLineEnds) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"第一行\n第二行", "第一行\r\n第二行"},
        {"第一行\r\n第二行", "第一行\r\n第二行"},  // never doubled
        {"第一行\r第二行", "第一行\r\n第二行"},
        {"一\n\n二", "一\r\n\r\n二"},
        {"一\n\r二", "一\r\n\r\n二"},  // LF then a lone CR: two line ends
        {"一\r\r\n二", "一\r\n\r\n二"},
        {" 末尾\n", "末尾\r\n"},  // spaces trimmed, the line end kept
        {"没有换行", "没有换行"},
    };
    chooseFraudDate({2024, 5, 1, 0, 0, 0});
    for (const Case& c : cases) {
        report("换行测试", c.typed);
        complain("换行测试", c.typed);
        EXPECT_THAT(newMessages(), ElementsAre("信息：|提交成功", "信息：|提交成功"));
        EXPECT_EQ(newest("ysjww", "bpjg"), c.stored) << "story: " << c.typed;
        EXPECT_EQ(newest("dpts", "jtyy"), c.stored) << "reason: " << c.typed;
        EXPECT_EQ(withWindowsLineEnds(c.stored), c.stored) << "stored text keeps its line ends";
    }
}

class AddressLookupTest : public SubmissionsTest {
protected:
    // The windows with the double's lookup page configured.
    std::unique_ptr<FeatureContext> windowsWithLookupPage(const DoubleProcess& lookupPage) {
        Config withPage = config();
        withPage.hosts.ipLookup = lookupPage.host("ip_lookup");
        return std::make_unique<FeatureContext>(withPage);
    }
};

// Both submissions, each ready to go but for the address.
const std::pair<const char*, void (*)(FeatureContext&)> kSubmissions[] = {
    {"account report", [](FeatureContext& ui) {
         dispatchEvent(ui.context, M, "按钮_曝光", EventKind::Click);
         ui.controls.setDate(namedControl(R, "日期框1"), {2024, 5, 1, 0, 0, 0});
         dispatchEvent(ui.context, R, "日期框1", EventKind::DateChanged);
         ui.controls.setText(namedControl(R, "账号输入"), "没有地址");
         ui.controls.setText(namedControl(R, "编辑框被骗经过"), "经过");
         dispatchEvent(ui.context, R, "按钮1", EventKind::Click);
     }},
    {"shop complaint", [](FeatureContext& ui) {
         dispatchEvent(ui.context, M, "按钮店铺曝光", EventKind::Click);
         for (const char* box : {"编辑框名称", "编辑框标题", "编辑框链接", "编辑框原因"})
             ui.controls.setText(namedControl(S, box), "没有地址");
         dispatchEvent(ui.context, S, "店铺提交", EventKind::Click);
     }},
};

TEST_F(AddressLookupTest, NoAnswerFromTheLookupPageIsSaidAndNothingIsStored) {
    DoubleProcess lookupPage;
    for (const auto& [name, submit] : kSubmissions) {
        auto ui = windowsWithLookupPage(lookupPage);
        lookupPage.setFault("/ic.asp", "reset");
        submit(*ui);
        // The reason is the transfer's own words, so only its frame is fixed here.
        EXPECT_THAT(ui->messages(),
                    ElementsAre(AllOf(Field(&ShownMessage::title, "信息："), Field(&ShownMessage::icon, MessageIcon::Warning),
                                      Field(&ShownMessage::text, AllOf(StartsWith("公网地址查询没有回应（" + lookupPage.host("ip_lookup") + "："),
                                                                       EndsWith("），没有提交"))))))
            << name;
        lookupPage.clearFaults();
    }
    EXPECT_EQ(copy->rowCount("ysjww"), kAccountRows);
    EXPECT_EQ(copy->rowCount("dpts"), kComplaintRows);
}

TEST_F(AddressLookupTest, EscEndsALookupPageThatNeverAnswers) {
    DoubleProcess lookupPage;
    for (const auto& [name, submit] : kSubmissions) {
        auto ui = windowsWithLookupPage(lookupPage);
        lookupPage.clearRequests();
        // Holds the request far longer than any bound of the lookup.
        lookupPage.setFault("/ic.asp", "stall", lasting(120000));
        std::thread handler([&, submit = submit] { submit(*ui); });
        const bool asked = waitUntil([&] { return !lookupPage.requests("ip_lookup").empty(); });
        ui->controls.requestStop();
        handler.join();
        EXPECT_TRUE(asked) << name;
        EXPECT_THAT(ui->messages(),
                    ElementsAre(ShownMessage{"信息：", "已停止等待公网地址查询，没有提交", MessageIcon::Warning}))
            << name;
        lookupPage.clearFaults();
    }
    EXPECT_EQ(copy->rowCount("ysjww"), kAccountRows);
    EXPECT_EQ(copy->rowCount("dpts"), kComplaintRows);
}

// A server that takes a report and answers only after the time-out: the user hears that the
// outcome is unknown, and the same report sent again is looked for first (the table is shared,
// so by its values and time), so that it is stored once whatever the server did with the first.
TEST_F(SubmissionsTest, AReportAnsweredTooLateIsSaidToBeUnsureAndStoredOnce) {
    struct Outcome {
        const char* name;
        const char* trigger;  // what the server does with the insert, after the client gave up
        bool stored;
    };
    const Outcome outcomes[] = {
        {"stored late", "DO SLEEP(3)", true},
        {"refused late", "BEGIN DO SLEEP(3); SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END", false},
    };
    const std::string_view tables[] = {"ysjww", "dpts"};
    for (const Outcome& outcome : outcomes) {
        for (std::size_t kind = 0; kind < std::size(kSubmissions); ++kind) {
            const auto& [name, submit] = kSubmissions[kind];
            SCOPED_TRACE(std::string(name) + ", " + outcome.name);
            Config slow = config();
            slow.database.statementTimeoutSeconds = 1;
            FeatureContext ui(slow);
            const std::string table = copy->table(tables[kind]);
            const std::string trigger = copy->mainName() + ".late";
            const long long before = copy->rowCount(tables[kind]);
            copy->admin.run("CREATE TRIGGER " + trigger + " BEFORE INSERT ON " + table + " FOR EACH ROW " + outcome.trigger);

            submit(ui);
            ASSERT_EQ(ui.messages().size(), 1u);
            EXPECT_THAT(ui.messages()[0].text, AllOf(StartsWith("社区数据库没有回应："), EndsWith("，不能确定是否已提交")));
            // The server goes on with the statement after the client is gone.
            EXPECT_TRUE(waitUntil([&] {
                return copy->admin.number("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '" +
                                          copy->mainName() + "' AND INFO LIKE 'insert into%'") == 0;
            }));
            copy->admin.run("DROP TRIGGER " + trigger);
            EXPECT_EQ(copy->rowCount(tables[kind]), before + (outcome.stored ? 1 : 0));

            submit(ui);
            ASSERT_EQ(ui.messages().size(), 2u);
            EXPECT_EQ(ui.messages()[1].text, outcome.stored ? "上次的提交已经保存，没有重复提交" : "提交成功");
            EXPECT_EQ(copy->rowCount(tables[kind]), before + 1) << "stored once";

            // Once the outcome is known, sending the report again is meant: it is stored again.
            submit(ui);
            ASSERT_EQ(ui.messages().size(), 3u);
            EXPECT_EQ(ui.messages()[2].text, "提交成功");
            EXPECT_EQ(copy->rowCount(tables[kind]), before + 2);
        }
    }
}

}  // namespace
}  // namespace qingsun::testing
