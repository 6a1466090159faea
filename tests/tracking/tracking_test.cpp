// Rank tracking against the double: every check of tab 5 kept with its status, the command line
// with its exit statuses, a scheduled run beside the window, and the tracking tab.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "app/events.h"
#include "features/tracking/history_store.h"
#include "features/tracking/history_tables.h"
#include "tests/search/search_fixture.h"
#include "tests/support/controls_contract.h"
#include "tests/support/program_run.h"
#include "tests/support/file_bytes.h"

namespace qingsun::testing {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Drives the window through ui and the command line through track, both against the search double
// SearchTest sets up. history reads back whatever the program stored.
class TrackingTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        // Each test starts with no history of its own.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(historyPath() + suffix);
        // With no pause between searches, the window's rank finders run without waiting.
        ui.config.history.pauseSeconds = 0;
    }

    std::string historyPath() const { return service().config().history.path; }

    // Opens the store afresh on each read, so it sees what the program has written. A failed open
    // is recorded as a test failure and yields an empty list, so later size checks fail instead of
    // indexing past the end. With nullopt as the second argument, the item's checks come back
    // oldest first, as the tests index them.
    std::vector<RankCheck> history(const std::string& item) {
        HistoryStore::Opened opened = HistoryStore::open(historyPath());
        EXPECT_TRUE(opened.store) << opened.error;
        if (!opened.store) return {};
        return opened.store->history(item, std::nullopt).value;
    }

    // The program with the double's configuration, a line of it replaced when asked.
    ProgramRun track(std::vector<std::string> words, const std::string& replace = {}, const std::string& with = {}) {
        // Copies the double's config so that the regex changes only a private copy. Each call
        // writes into a new temporary folder, so no two runs share a config.
        std::string config = fileBytes(service().configFile());
        if (!replace.empty()) config = std::regex_replace(config, std::regex(replace), with);
        const std::string file = makeTemporaryFolder("config") + "/config.toml";
        std::ofstream(file) << config;
        words.insert(words.begin(), {"--config", file, "track"});
        return runProgram(words);
    }
};

// Four clicks store four checks of one item in click order: a ranked organic one, a paid miss, a
// refused connection and a login page. The test checks what each stores and what the window
// showed.
TEST_F(TrackingTest, EachRunOfTheRankFindersIsKeptWithItsStatus) {
    ui.setText("编辑框_关键词pm", "连衣裙");
    ui.setText("编辑框_id", dressId(2, 5));
    ui.click("获取2");  // ranked at place 5 of page 2
    ui.setText("编辑框_关键词ztc", "连衣裙");
    ui.setText("编辑框_idztc", dressId(2, 5));
    ui.click("获取3");  // never a paid placement: 20 pages without it
    // A "reset" fault on /search refuses every page, so the check is Unreachable with zero pages
    // searched.
    service().setFault("/search", "reset");
    ui.click("获取2");  // not one page answers
    service().clearFaults();
    // A login page instead of results is stored as NotAResultPage.
    service().setSearchAnswer("login");
    ui.click("获取2");

    const std::vector<RankCheck> checks = history(dressId(2, 5));
    ASSERT_THAT(checks, SizeIs(4));
    EXPECT_EQ(checks[0].status, RankStatus::Ranked);
    EXPECT_EQ(checks[0].query.kind, RankKind::Organic);
    EXPECT_EQ(checks[0].page, 2);
    EXPECT_EQ(checks[0].place, 5);
    // The overall rank counts twenty places per page before this one: (2 − 1) × 20 + 5 = 25.
    EXPECT_EQ(checks[0].overallRank, 25);
    EXPECT_EQ(checks[0].pagesSearched, 2);
    EXPECT_EQ(checks[1].status, RankStatus::NotFound);
    EXPECT_EQ(checks[1].query.kind, RankKind::Paid);
    // The paid miss searched twenty pages, while an organic miss later in this file stops after
    // ten.
    EXPECT_EQ(checks[1].pagesSearched, 20);
    EXPECT_EQ(checks[2].status, RankStatus::Unreachable);
    EXPECT_EQ(checks[2].reason, "712 服务器未响应!");
    EXPECT_EQ(checks[2].pagesSearched, 0);
    EXPECT_EQ(checks[3].status, RankStatus::NotAResultPage);
    EXPECT_EQ(checks[3].reason, "返回的不是搜索结果页");
    // The tab's own words stay as they were.
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{"信息：", "恭喜你宝贝正常！"},
                                           ShownMessage{"信息：", "很遗憾没有找到您的直通车"},
                                           ShownMessage{"朔岚电商学院友情提示：", "无法连接搜索服务：712 服务器未响应!", MessageIcon::Warning},
                                           ShownMessage{"朔岚电商学院友情提示：", "无法连接搜索服务：返回的不是搜索结果页", MessageIcon::Warning}));
}

// Each non-result answer the double can give is stored as NotAResultPage with a reason. Blocked
// and layout share the same reason text.
TEST_F(TrackingTest, EveryKindOfNonResultPageIsTold) {
    struct Case {
        const char* answer;
        const char* reason;
    };
    for (const Case& one : {Case{"login", "返回的不是搜索结果页"}, Case{"blocked", "没有商品列表"},
                            Case{"layout", "没有商品列表"}}) {
        SCOPED_TRACE(one.answer);
        service().setSearchAnswer(one.answer);
        ui.setText("编辑框_关键词pm", "连衣裙");
        ui.setText("编辑框_id", dressId(1, 1));
        ui.click("获取2");
        // History builds up across the loop, so only the newest check, back(), belongs to this
        // case.
        const std::vector<RankCheck> checks = history(dressId(1, 1));
        ASSERT_FALSE(checks.empty());
        EXPECT_EQ(checks.back().status, RankStatus::NotAResultPage);
        EXPECT_THAT(checks.back().reason, HasSubstr(one.reason));
    }
}

// A history that cannot take the check is said, and the search's own answer still comes.
TEST_F(TrackingTest, AHistoryThatCannotBeWrittenIsToldOnTheSearchTab) {
    // A history path holding a file that is not a database makes the write fail. The window then
    // shows a message naming the path before the rank result, and the file's bytes stay as they
    // were.
    std::ofstream(historyPath()) << "not a history";
    ui.setText("编辑框_关键词pm", "连衣裙");
    ui.setText("编辑框_id", dressId(1, 2));
    ui.click("获取2");
    const auto messages = ui.messages();
    ASSERT_THAT(messages, SizeIs(2));
    EXPECT_THAT(messages[0].text, AllOf(HasSubstr("排名记录没能保存"), HasSubstr(historyPath())));
    EXPECT_EQ(messages[1].text, "恭喜你宝贝正常！");
    EXPECT_EQ(fileBytes(historyPath()), "not a history");
}

// One tracked item is moved between runs, from page 2 place 5 to page 1 place 4 to page 3 place 2.
// That gives ranks 25, 4 and 42.
TEST_F(TrackingTest, CommandLineFollowsAnItemAcrossAMove) {
    const std::string item = dressId(2, 5);
    ProgramRun added = track({"add", "--keyword", "连衣裙", "--item", item});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    ProgramRun first = track({"run", "--pause", "0"});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_THAT(first.out, HasSubstr("ranked\t连衣裙\t" + item + "\torganic\trank 25 (page 2, place 5)"));
    // From now on the double lists the item at the given page and place, as the rank 4 (page 1,
    // place 4) output below shows.
    service().moveSearchItem("连衣裙", item, 1, 4);
    ProgramRun second = track({"run", "--pause", "0"});
    EXPECT_THAT(second.out, HasSubstr("rank 4 (page 1, place 4)"));
    service().moveSearchItem("连衣裙", item, 3, 2);
    EXPECT_EQ(track({"run", "--pause", "0"}).exitCode, 0);

    ProgramRun listed = track({"list", "--format", "json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_THAT(listed.out, HasSubstr(R"("columns":["keyword","item","kind","latest_rank","best_rank","best_at","last_status",)"
                                      R"("last_checked","latest_page","latest_place"])"));
    // After 25, 4 and 42, the latest rank is 42 and the best is 4, the smallest number seen.
    // Values appear as quoted strings in the JSON rows.
    EXPECT_THAT(listed.out, HasSubstr("[\"连衣裙\",\"" + item + "\",\"organic\",\"42\",\"4\","));
    EXPECT_THAT(listed.out, HasSubstr(",\"ranked\","));

    // Gone from the pages: a miss within the pages searched.
    service().moveSearchItem("连衣裙", item, 0, 0);
    // An organic miss reports the ten pages it searched.
    EXPECT_THAT(track({"run", "--pause", "0"}).out, HasSubstr("not_found\t连衣裙\t" + item + "\torganic\tnot in 10 pages"));

    ProgramRun tsv = track({"history", "--item", item});
    EXPECT_EQ(tsv.exitCode, 0);
    EXPECT_THAT(outputLines(tsv.out), SizeIs(5));  // the titles and four checks
    const std::string workbook = makeTemporaryFolder("export") + "/history.xlsx";
    EXPECT_EQ(track({"history", "--item", item, "--format", "xlsx", "--output", workbook}).exitCode, 0);
    // An xlsx workbook is a zip archive, so its first two bytes are the zip signature "PK".
    EXPECT_EQ(fileBytes(workbook).substr(0, 2), "PK");
}

TEST_F(TrackingTest, CommandLineRecordsWhyASearchSawNoResults) {
    ASSERT_EQ(track({"add", "--keyword", "连衣裙", "--item", dressId(1, 1), "--kind", "paid"}).exitCode, 0);
    // Nothing listens on port 1: every page is refused.
    ProgramRun refused = track({"run", "--pause", "0"}, R"(search = "[^"]*")", R"(search = "127.0.0.1:1")");
    // Failed searches are stored as checks, not reported as command errors, so the run still exits
    // 0.
    EXPECT_EQ(refused.exitCode, 0) << "every check ran, whatever it found";
    EXPECT_THAT(refused.out, HasSubstr("unreachable\t连衣裙\t" + dressId(1, 1) + "\tpaid\t"));
    // This run uses the unchanged config address again, which now answers blocked.
    service().setSearchAnswer("blocked");
    ProgramRun blocked = track({"run", "--pause", "0"});
    EXPECT_EQ(blocked.exitCode, 0);
    EXPECT_THAT(blocked.out, HasSubstr("not_a_result_page\t连衣裙"));
    const std::vector<RankCheck> checks = history(dressId(1, 1));
    // Exactly two checks exist: the refused run and the blocked one, each stored although it found
    // nothing.
    ASSERT_THAT(checks, SizeIs(2));
    EXPECT_EQ(checks[0].status, RankStatus::Unreachable);
    EXPECT_FALSE(checks[0].reason.empty());
    EXPECT_EQ(checks[1].status, RankStatus::NotAResultPage);
}

// A tracked check that finds the item after a page that could not be read keeps page and place,
// stores no overall rank, and every view of the history says so instead of counting one.
TEST_F(TrackingTest, ACheckAfterAMissingPageStoresNoOverallRank) {
    const std::string item = dressId(2, 5);
    ASSERT_EQ(track({"add", "--keyword", "连衣裙", "--item", item}).exitCode, 0);
    ASSERT_EQ(track({"run", "--pause", "0"}).exitCode, 0);  // every page read: rank 25
    // Only requests whose page query is 1 get the validation-failure body. Page 1 stays unread
    // while page 2 still lists the item at place 5.
    FaultOptions firstPage;
    firstPage.body = R"({"ret":["FAIL_SYS_USER_VALIDATE::请完成安全验证"],"data":{}})";
    firstPage.whenQuery = "page";
    firstPage.is = "1";
    service().setFault("/search", "body", firstPage);
    const ProgramRun partial = track({"run", "--pause", "0"});
    // Faults are cleared right after the run, so later runs and the window see normal pages.
    service().clearFaults();
    EXPECT_EQ(partial.exitCode, 0) << partial.err;
    // The output keeps page and place and gives the count and reason of the missing earlier pages
    // in place of a rank.
    EXPECT_THAT(partial.out, HasSubstr("ranked\t连衣裙\t" + item + "\torganic\tpage 2, place 5 (no overall rank: 1 earlier "
                                       "page(s) missing, 搜索结果页没有商品列表（listItem）)"));

    const std::vector<RankCheck> checks = history(item);
    ASSERT_THAT(checks, SizeIs(2));
    EXPECT_EQ(checks[1].status, RankStatus::Ranked);
    // With page 1 unread, ranks before page 2 cannot be counted, so the overall rank is nullopt
    // rather than 25.
    EXPECT_EQ(checks[1].overallRank, std::nullopt);
    EXPECT_EQ(checks[1].page, 2);
    EXPECT_EQ(checks[1].place, 5);
    EXPECT_EQ(checks[1].pagesMissing, 1);

    // The list: no latest rank, the best stays the one counted from every page, page and place shown.
    const ProgramRun listed = track({"list", "--format", "csv"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const auto lines = outputLines(listed.out);
    ASSERT_THAT(lines, SizeIs(2));
    // Row 1 follows the title row. Its latest_rank field is empty, and best_rank stays 25 from the
    // first, complete run.
    EXPECT_THAT(lines[1], ::testing::StartsWith("连衣裙," + item + ",organic,,25,"));
    // The row ends with the status, the last check's local time, then latest page 2 and place 5.
    EXPECT_THAT(lines[1], ::testing::EndsWith(",ranked," + localTimeText(checks[1].checkedAt) + ",2,5"));
    const ProgramRun tsv = track({"history", "--item", item});
    const auto rows = outputLines(tsv.out);
    ASSERT_THAT(rows, SizeIs(3));
    EXPECT_THAT(rows[0], ::testing::EndsWith("\tpages_searched\treason\tpages_missing"));
    // The history row's overall rank field is empty, and its last field, pages_missing, is 1.
    EXPECT_THAT(rows[2], ::testing::EndsWith("\tranked\t\t2\t5\t1\t搜索结果页没有商品列表（listItem）\t1"));

    // The tracking tab: the same, and its chart breaks the line there with its own marker.
    ui.controls.selectTab(12);
    dispatchEvent(ui.context, WindowId::Main, kTabControl, EventKind::TabChanged);
    const auto tab = ui.rows("超级列表框_跟踪");
    ASSERT_THAT(tab, SizeIs(1));
    // The rank column shows page and place with a note about the missing page instead of a number.
    EXPECT_EQ(tab[0][3], "第2页第5位（前页缺失）");
    EXPECT_EQ(tab[0][4], "25");
    // Picking row 0 and dispatching SelectionChanged draws that item's history on the tracking
    // chart.
    ui.controls.listSelectRow(mainControl("超级列表框_跟踪"), 0);
    dispatchEvent(ui.context, WindowId::Main, "超级列表框_跟踪", EventKind::SelectionChanged);
    const RankChartModel& chart = ui.controls.snapshot(mainControl("跟踪曲线图")).chart;
    EXPECT_THAT(chart.pointMarkers, ElementsAre("ranked", "ranked_pages_missing"));
    ASSERT_THAT(chart.curves.at(0).values, SizeIs(2));
    // A found check with no overall rank has nothing to plot, so its point is a gap, and the
    // marker says why.
    EXPECT_TRUE(RankChartModel::isGap(chart.curves[0].values[1]));
}

// Malformed command lines exit 2. Well-formed commands that fail exit 1. Both write a message to
// stderr.
TEST_F(TrackingTest, CommandLineExitStatuses) {
    const std::string damaged = makeTemporaryFolder("damaged") + "/history.sqlite";
    // This file is not a usable database. It shows that commands fail on it without rewriting it.
    std::ofstream(damaged) << "SQLite format 2\nnot really";
    struct Case {
        std::vector<std::string> words;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {{}, 2, "track needs a command"},
        {{"frob"}, 2, "unknown command frob"},
        {{"add", "--keyword", "连衣裙"}, 2, "--item is needed"},
        {{"add", "--keyword", "连衣裙", "--item", "1", "--kind", "sponsored"}, 2, "--kind is organic or paid"},
        {{"list", "--format", "xml"}, 2, "--format is tsv, csv or json"},
        {{"run", "--pause", "-3"}, 2, "--pause is a number of seconds"},
        {{"history", "--item", "1", "--format", "xlsx"}, 2, "needs --output"},
        {{"remove", "--keyword", "连衣裙", "--item", "1"}, 1, "not tracked"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(::testing::PrintToString(one.words));
        const ProgramRun run = track(one.words);
        EXPECT_EQ(run.exitCode, one.exitCode);
        EXPECT_THAT(run.err, HasSubstr(one.says));
    }
    // A history file that is not one: every command that needs it fails, and the file stays.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"list"}, {"run", "--pause", "0"},
                                                  {"add", "--keyword", "k", "--item", "1"}}) {
        // The regex points the config's history path at the damaged file. list, run and add all
        // need the history, so each exits 1 and names the file.
        const ProgramRun run = track(words, R"(path = "[^"]*history\.sqlite")", "path = \"" + damaged + "\"");
        EXPECT_EQ(run.exitCode, 1) << words[0];
        EXPECT_THAT(run.err, HasSubstr(damaged));
    }
    EXPECT_EQ(fileBytes(damaged), "SQLite format 2\nnot really");

    // An output that is no regular file is refused and stays what it was, in every format.
    const std::string fifo = makeTemporaryFolder("output") + "/o.fifo";
    // The FIFO is an output that exists but is not a regular file. Both the text and the xlsx
    // writers must refuse it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const char* format : {"tsv", "xlsx"}) {
        const ProgramRun run = track({"history", "--item", "1", "--format", format, "--output", fifo});
        EXPECT_EQ(run.exitCode, 1) << format;
        EXPECT_THAT(run.err, AllOf(HasSubstr(fifo), HasSubstr("不是普通文件"))) << format;
        // symlink_status inspects the entry itself, so this shows the FIFO was neither replaced
        // nor turned into something else.
        EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo) << format;
    }
}

// The daily run writes while the window's rank finder does; neither loses a check.
TEST_F(TrackingTest, AScheduledRunAndTheWindowWriteAtOnce) {
    // Six tracked items are each checked once by the scheduled run and once by a click, so each
    // should end with two checks.
    for (int place = 1; place <= 6; ++place)
        ASSERT_EQ(track({"add", "--keyword", "连衣裙", "--item", dressId(1, place)}).exitCode, 0);
    ProgramRun scheduled;
    {
        // The jthread joins when the block ends, so scheduled is read only after the run has
        // finished. The clicks run alongside it.
        std::jthread run([&] { scheduled = track({"run", "--pause", "0"}); });
        ui.setText("编辑框_关键词pm", "连衣裙");
        for (int click = 0; click < 6; ++click) {
            ui.setText("编辑框_id", dressId(1, click + 1));
            ui.click("获取2");
        }
    }
    EXPECT_EQ(scheduled.exitCode, 0) << scheduled.err;
    // A failed history write shows a message of its own, as an earlier test checks, so every
    // message here must be the ranked one.
    for (const ShownMessage& message : ui.messages()) EXPECT_EQ(message.text, "恭喜你宝贝正常！");
    for (int place = 1; place <= 6; ++place) EXPECT_THAT(history(dressId(1, place)), SizeIs(2)) << place;
}

// Adds two items on the tab, the second with kind index 1, and checks both in workers. It then
// draws one item's history and fills the week boxes from today's checks.
TEST_F(TrackingTest, TheTrackingTabChecksDrawsAndFillsTheWeeks) {
    InMemoryControls& controls = ui.controls;
    const auto main = [](std::string_view name) { return namedControl(WindowId::Main, name); };
    ui.setText("编辑框_跟踪关键词", "连衣裙");
    ui.setText("编辑框_跟踪ID", dressId(2, 5));
    ui.click("按钮_添加跟踪");
    ui.setText("编辑框_跟踪ID", dressId(1, 9));
    controls.selectItem(main("组合框_跟踪类型"), 1);
    ui.click("按钮_添加跟踪");
    ASSERT_THAT(ui.rows("超级列表框_跟踪"), SizeIs(2));

    // Not checked yet: nothing to fill, and the user is told so rather than shown an empty week.
    controls.listSelectRow(main("超级列表框_跟踪"), 0);
    controls.selectItem(main("组合框周期"), 0);
    ui.click("按钮_填入周图");
    EXPECT_EQ(ui.messages().back(),
              (ShownMessage{"排名跟踪", "所选的1周内没有查到总排名的检查，周图没有填入任何一天"}));
    // Nothing was filled, so the week chart's first day is a gap.
    EXPECT_TRUE(RankChartModel::isGap(controls.snapshot(main("排名曲线图")).chart.curves.at(0).values.at(0)));

    ui.click("按钮_立即检查");
    // Checks run on worker threads. Rows are read only after waitForWorkers reports they finished,
    // and a false return stops the test.
    ASSERT_TRUE(ui.waitForWorkers());
    const auto rows = ui.rows("超级列表框_跟踪");
    ASSERT_THAT(rows, SizeIs(2));
    // Columns as used here: 2 is kind, 3 is the latest rank, 4 is the best rank, and 6 is the
    // status. Row 1's best of 9 matches page 1 place 9.
    EXPECT_EQ(rows[0][3], "25");
    EXPECT_EQ(rows[0][6], "已排名");
    EXPECT_EQ(rows[1][2], "直通车");
    EXPECT_EQ(rows[1][4], "9");
    // After the run the button's caption is restored, and the progress bar stands at 2, one step
    // per item.
    EXPECT_EQ(controls.getText(main("按钮_立即检查")), "立即检查");
    EXPECT_EQ(controls.snapshot(main("进度条_跟踪")).progressPosition, 2);

    service().setSearchAnswer("blocked");
    ui.click("按钮_立即检查");
    ASSERT_TRUE(ui.waitForWorkers());
    // A blocked answer changes only the status. The best rank stays 25 from the earlier ranked
    // check.
    EXPECT_EQ(ui.rows("超级列表框_跟踪")[0][6], "非结果页");
    EXPECT_EQ(ui.rows("超级列表框_跟踪")[0][4], "25") << "the best rank stays";

    controls.listSelectRow(main("超级列表框_跟踪"), 0);
    dispatchEvent(ui.context, WindowId::Main, "超级列表框_跟踪", EventKind::SelectionChanged);
    const RankChartModel& chart = controls.snapshot(main("跟踪曲线图")).chart;
    ASSERT_THAT(chart.pointLabels, SizeIs(2));
    // The history chart reverses its value axis, so smaller rank numbers are drawn higher.
    EXPECT_TRUE(chart.valueAxisReversed);
    EXPECT_EQ(chart.curves.at(0).values[0], 25);
    // The not-a-result-page check has no rank, so its point is a gap with its own marker.
    EXPECT_TRUE(RankChartModel::isGap(chart.curves.at(0).values[1]));
    EXPECT_THAT(chart.pointMarkers, ElementsAre("ranked", "not_a_result_page"));
    EXPECT_GT(chart.pointTimes.at(0), 0);

    // Both checks ran today: the day's last ranked one fills today's box of the one week, the
    // chart is drawn from the boxes with the other days as gaps, and the user hears how many days.
    controls.selectItem(main("组合框周期"), 0);
    ui.click("按钮_填入周图");
    int filled = 0;
    const RankChartModel& week = controls.snapshot(main("排名曲线图")).chart;
    ASSERT_THAT(week.curves, SizeIs(1));
    EXPECT_EQ(week.curves[0].name, "第一周图");
    // Each of the seven first-week boxes is compared with its point on the curve. Empty boxes must
    // be gaps, and a filled box must hold 25. Filled boxes are counted so that exactly one is
    // required.
    for (int day = 1; day <= 7; ++day) {
        const std::string text = controls.getText(main("bjk1_z" + std::to_string(day)));
        const double drawn = week.curves[0].values.at(day - 1);
        if (text.empty()) {
            EXPECT_TRUE(RankChartModel::isGap(drawn)) << day;
            continue;
        }
        ++filled;
        EXPECT_EQ(text, "25");
        EXPECT_EQ(drawn, 25);
    }
    EXPECT_EQ(filled, 1);
    // With one week chosen, only the first row of boxes is visible.
    EXPECT_TRUE(controls.snapshot(main("bjk1_z1")).visible);
    EXPECT_FALSE(controls.snapshot(main("bjk2_z1")).visible);
    EXPECT_EQ(ui.messages().back(), (ShownMessage{"排名跟踪", "已填入1天的排名，周图已重画"}));

    // Two weeks: this week is the second row; the chart gets both curves again.
    controls.listSelectRow(main("超级列表框_跟踪"), 1);
    // Index 1 chooses two weeks. Row 1 is the second item, so its rank 9 lands in a box of the
    // second row, and the chart gets one curve per week.
    controls.selectItem(main("组合框周期"), 1);
    ui.click("按钮_填入周图");
    std::string secondWeek;
    for (int day = 1; day <= 7; ++day) secondWeek += controls.getText(main("bjk2_z" + std::to_string(day)));
    EXPECT_EQ(secondWeek, "9");
    EXPECT_THAT(controls.snapshot(main("排名曲线图")).chart.curves, SizeIs(2));
    EXPECT_EQ(ui.messages().back(), (ShownMessage{"排名跟踪", "已填入1天的排名，周图已重画"}));
}

// The headless driver picks a list row as a click would and dumps the chart it drew.
TEST_F(TrackingTest, HeadlessPicksATrackedRowAndDumpsItsChart) {
    // Tracks and checks one item, so the headless run has a row to select.
    ASSERT_EQ(track({"add", "--keyword", "连衣裙", "--item", dressId(2, 5)}).exitCode, 0);
    ASSERT_EQ(track({"run", "--pause", "0"}).exitCode, 0);
    // Each --select picks a tab or a list row as a click would, in order, and --dump prints the
    // named chart as JSON.
    const ProgramRun run = runProgram({"--headless", "--config", service().configFile().string(), "--select",
                                       "高级选择夹1=12", "--select", "超级列表框_跟踪=0", "--dump", "跟踪曲线图"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, AllOf(HasSubstr("\"values\":[25]"), HasSubstr("\"pointMarkers\":[\"ranked\"]"),
                               HasSubstr("\"valueAxisReversed\":true")));
    // Only one item is tracked, so row 1 does not exist, and the headless run exits 2.
    const ProgramRun beyond = runProgram({"--headless", "--config", service().configFile().string(), "--select",
                                          "超级列表框_跟踪=1"});
    EXPECT_EQ(beyond.exitCode, 2);
    EXPECT_THAT(beyond.err, HasSubstr("no item 1 in 超级列表框_跟踪"));
}

}  // namespace
}  // namespace qingsun::testing
