// The real window driven as a user drives it — mouse clicks on tabs, buttons, list rows and calendar
// days, keys and Chinese committed by an input method — against the double and the community
// database, checking what the window then shows and what reached the database.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QChartView>
#include <QDate>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>
#include <optional>

#include "app/qt/chart_box.h"
#include "app/qt/main_window_start.h"
#include "app/qt/tour/window_driver.h"
#include "tests/qt/caption_fit.h"
#include "tests/qt/qt_test_support.h"
#include "tests/support/community_database.h"
#include "tests/support/double_process.h"
#include "tests/support/silent_server.h"

namespace qingsun {
namespace {

using namespace testing;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

constexpr WindowId kMain = WindowId::Main;

// One shown program for the whole suite, against the suite's double and a private copy of the
// community databases; message boxes are real and answered as they open.
class RealWindowBase : public DoubleTest {
protected:
    struct Shown {
        explicit Shown(Config config, const RequestEnvironment& network)
            : program(std::move(config), network, OutputPlace{{}, makeTemporaryFolder("output")},
                      QtControls::Hooks{{}, [this](std::string_view address) { opened.emplace_back(address); }, {}}),
              driver(program.controls()) {
            startMainWindow(program);
            program.controls().window(WindowId::Main)->root->show();
            program.controls().dispatch(WindowId::Main, "", EventKind::Created);
        }
        std::vector<std::string> opened;  // addresses handed to the desktop
        Program<QtControls> program;
        WindowDriver driver;
        MessageBoxAnswerer boxes;
    };

    // The double's configuration with the database copy and a history of its own.
    static Config configuration(const CommunityCopy& copy) {
        Config config = service().config();
        config.database = copy.config();
        config.history.path = makeTemporaryFolder("history") + "/history.sqlite";
        return config;
    }

    static std::unique_ptr<CommunityCopy> openDatabase() {
        const char* address = std::getenv(kTestDatabaseVariable);
        if (!address) return nullptr;
        // The browser engine's profile under a data folder of the suite's own.
        ::setenv("XDG_DATA_HOME", makeTemporaryFolder("browser-data").c_str(), 1);
        return std::make_unique<CommunityCopy>(address);
    }

    static void skipWithoutDatabase(const CommunityCopy* copy) {
        if (!copy) GTEST_SKIP() << "set " << kTestDatabaseVariable << " (scripts/community-db start) to run";
    }
};

class RealWindow : public RealWindowBase {
public:
    static void SetUpTestSuite() {
        DoubleTest::SetUpTestSuite();
        copy_ = openDatabase();
        if (copy_) shown_ = std::make_unique<Shown>(configuration(*copy_), service().environment());
    }
    static void TearDownTestSuite() {
        shown_.reset();
        copy_.reset();
        DoubleTest::TearDownTestSuite();
    }

protected:
    void SetUp() override {
        DoubleTest::SetUp();
        skipWithoutDatabase(copy_.get());
        if (shown_) shown_->boxes.clear();
    }

    QtControls& controls() { return shown_->program.controls(); }
    Config& config() { return shown_->program.config(); }
    WindowDriver& driver() { return shown_->driver; }
    std::vector<std::string> messages() const { return shown_->boxes.seen(); }
    CommunityCopy& copy() { return *copy_; }

    std::string text(std::string_view name, WindowId window = kMain) {
        return controls().getText(namedControl(window, name));
    }
    QTreeWidget* list(std::string_view name) { return driver().find<QTreeWidget>(kMain, name); }
    std::string cell(std::string_view name, int row, int column) {
        QTreeWidgetItem* item = list(name) ? list(name)->topLevelItem(row) : nullptr;
        return item ? toUtf8(item->text(column)) : "(no row " + std::to_string(row) + ")";
    }
    int rows(std::string_view name) { return list(name) ? list(name)->topLevelItemCount() : -1; }

    // Types the texts into the tab's boxes and clicks the button, then waits for its workers.
    void act(int tab, const std::vector<std::pair<std::string, std::string>>& texts, std::string_view button) {
        ASSERT_TRUE(driver().showTab(tab)) << "tab " << tab;
        for (const auto& [box, typed] : texts) ASSERT_TRUE(driver().type(kMain, box, typed)) << box;
        ASSERT_TRUE(driver().click(kMain, button)) << button;
        driver().settle();
    }

private:
    static inline std::unique_ptr<CommunityCopy> copy_;
    static inline std::unique_ptr<Shown> shown_;
};

// Tabs 0 and 1: a listing of two pages numbers its rows on across the pages, and the item the
// double shows at page 2, place 5 is row 25.
TEST_F(RealWindow, ListingsNumberTheirRowsAcrossPages) {
    std::vector<std::string> all;
    for (int n = 1; n <= 40; ++n) all.push_back(std::to_string(n));
    struct Case {
        int tab;
        std::string keywordBox, pagesBox, button, list;
        // A page holds 20 items, of which places 3, 9 and 16 are paid placements; every row
        // reads its overall place in the search.
        std::vector<std::string> numbers;
    };
    for (const Case& c : {Case{0, "编辑框_关键词", "编辑框_页数", "获取", "超级列表框_排名", all},
                          Case{1, "编辑框_直通车关键词", "编辑框_直通车页数", "获取1", "超级列表框_直通车",
                               {"3", "9", "16", "23", "29", "36"}}}) {
        SCOPED_TRACE(c.button);
        service().clearRequests();
        act(c.tab, {{c.keywordBox, "连衣裙"}, {c.pagesBox, "2"}}, c.button);
        EXPECT_EQ(service().requests("search").size(), 2u);
        ASSERT_EQ(rows(c.list), static_cast<int>(c.numbers.size()));
        for (int row = 0; row < rows(c.list); ++row) EXPECT_EQ(cell(c.list, row, 0), c.numbers[row]);
        EXPECT_THAT(messages(), IsEmpty());
    }
    EXPECT_EQ(cell("超级列表框_排名", 0, 1), "限时特价 连衣裙 第1页第1款 夏季新款");
    EXPECT_EQ(cell("超级列表框_排名", 24, 8), "600000000205");
}

// Esc while a long listing waits for a slow page gives up the page in flight; the rows of the
// pages before it stay, nothing is reported, and the window takes the next click.
TEST_F(RealWindow, EscEndsALongListing) {
    service().setFault("/search", "delay", lasting(150));
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (service().requests("search").size() < 2) return;
        escape.stop();
        driver().pressEscape(kMain);
    });
    escape.start(5);
    act(0, {{"编辑框_关键词", "连衣裙"}, {"编辑框_页数", "100000"}}, "获取");
    const std::size_t pages = service().requests("search").size();
    EXPECT_GE(pages, 2u);
    EXPECT_LE(pages, 3u) << "the listing ended at the page in flight";
    // Given up in flight, or (on a busy machine) stopped between two pages: only whole pages stay.
    EXPECT_THAT(rows("超级列表框_排名"), ::testing::AnyOf(static_cast<int>(pages - 1) * 20, static_cast<int>(pages) * 20));
    EXPECT_THAT(messages(), IsEmpty());

    service().clearFaults();
    service().clearRequests();
    act(0, {{"编辑框_页数", "1"}}, "获取");
    EXPECT_EQ(rows("超级列表框_排名"), 20) << "the window took the next search";
}

TEST_F(RealWindow, KeywordSuggestionsFillBothLists) {
    act(2, {{"编辑框1", "连衣裙"}}, "按钮搜索");
    EXPECT_GT(rows("超级列表框关键词1"), 0);
    ASSERT_EQ(rows("超级列表框1"), 4);
    EXPECT_EQ(cell("超级列表框1", 0, 2), "夏季");
    EXPECT_EQ(cell("超级列表框1", 3, 2), "收腰");
    EXPECT_THAT(messages(), IsEmpty());
}

// Tab 3 through the web engine: a verdict only from an answer of the service; with the service
// down the label says that the lookup failed, never that the account is unsafe.
TEST_F(RealWindow, BuyerLookupGivesAVerdictOnlyFromTheServicesAnswer) {
    const std::string reputation = config().hosts.reputation;
    struct Case {
        std::string account, host, name, verdict;
        bool answered;
    };
    for (const Case& c : {Case{"tb_safe_buyer", reputation, "淘宝买家：tb_safe_buyer", "该账号安全", true},
                          Case{"tb_rate_98", reputation, "淘宝买家：tb_rate_98", "该账号不安全", true},
                          Case{"淘宝用户甲", reputation, "淘宝买家：淘宝用户甲", "该账号安全", true},
                          Case{"tb_safe_buyer", "127.0.0.1:1", "", "查询失败", false}}) {
        SCOPED_TRACE(c.account + " at " + c.host);
        config().hosts.reputation = c.host;
        act(3, {{"编辑框_信誉", c.account}}, "按钮1");
        if (!c.name.empty()) {
            EXPECT_EQ(text("透明标签名字"), c.name);
        }
        EXPECT_THAT(text("透明标签终结"), StartsWith(c.verdict));
        if (!c.answered) {
            EXPECT_NE(text("透明标签终结"), "该账号不安全") << "only an answer gives a verdict";
        }
    }
    config().hosts.reputation = reputation;
}

TEST_F(RealWindow, ListingTimesShowTitleTimesAndPicture) {
    act(4, {{"编辑框产品链接", "520000000001"}}, "按钮_ww1");
    EXPECT_EQ(text("透明标签bt"), "商品标题：夏季新款碎花连衣裙女");
    EXPECT_THAT(text("透明标签创建时间"), StartsWith("创建时间：2019-3-"));
    EXPECT_THAT(text("透明标签下架时间"), StartsWith("下架时间：2019-3-"));
    EXPECT_EQ(controls().getPicture(mainControl("图片框图片")).size(), 781u);
}

// Tab 5: the rank is the overall one, with its page and place; a search for an item that is not
// there leaves no rank of the item before on the label.
TEST_F(RealWindow, RankFinderNamesOverallRankPageAndPlace) {
    act(5, {{"编辑框_关键词pm", "连衣裙"}, {"编辑框_id", "600000000205"}}, "获取2");
    EXPECT_THAT(text("透明标签jg"), AllOf(HasSubstr("25名"), HasSubstr("第2页"), HasSubstr("第5位")));
    act(5, {{"编辑框_id", "699999999999"}}, "获取2");
    EXPECT_THAT(text("透明标签jg"), AllOf(Not(HasSubstr("25")), Not(HasSubstr("第2页"))));
}

// Tab 6: the reviews listed, the caption back to its start, and the closing message says where
// the pictures went.
TEST_F(RealWindow, ReviewCollectionListsAndEndsByItself) {
    const std::string item = service().url("item_taobao", "/item.htm?id=520000000006");
    act(6, {{"编辑框_产品地址", item}}, "按钮_开始采集");
    EXPECT_EQ(text("按钮_开始采集"), "开始采集") << "the collection ended by itself";
    EXPECT_EQ(rows("超级列表框_评价"), 45);
    EXPECT_THAT(cell("超级列表框_评价", 0, 2), StartsWith("有"));
    ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }, std::chrono::seconds(10))) << "no closing message";
    EXPECT_THAT(messages().back(), HasSubstr("IMG520000000006"));
}

// Tab 7: title, the first main picture and its count; the download says it finished.
TEST_F(RealWindow, ItemDetailsShowTitleAndPicturesAndDownload) {
    act(7, {{"编辑框_网站链接", service().url("item_taobao", "/item.htm?id=520000000002")}}, "按钮_获取信息");
    EXPECT_EQ(text("编辑框_标题"), "手机壳 透明防摔");
    EXPECT_EQ(controls().getPicture(mainControl("图片框1")).size(), 781u);
    ASSERT_TRUE(driver().click(kMain, "按钮_下载图片"));
    driver().settle();
    ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }, std::chrono::seconds(30)));
    EXPECT_THAT(messages().back(), HasSubstr("下载完毕"));
    EXPECT_EQ(text("标签1"), "主  图：5/5");
    EXPECT_EQ(text("按钮_下载图片"), "下载图片");
}

// Tab 8: two weeks typed and drawn; an empty box is a gap in the curve; picking the period
// already shown keeps what was typed.
TEST_F(RealWindow, WeeklyChartDrawsTheTypedWeeksAndKeepsThemOnRepick) {
    ASSERT_TRUE(driver().showTab(8));
    ASSERT_TRUE(driver().choose(kMain, "组合框周期", 1));
    const std::vector<std::pair<std::string, std::string>> typed = {
        {"bjk1_z1", "35"}, {"bjk1_z2", "28"}, {"bjk1_z3", "30"}, {"bjk1_z4", "21"}, {"bjk1_z5", "18"},
        {"bjk1_z6", "12"}, {"bjk1_z7", "9"},  {"bjk2_z1", "8"},  {"bjk2_z2", ""},   {"bjk2_z3", "6"},
        {"bjk2_z4", "7"},  {"bjk2_z5", "5"},  {"bjk2_z6", "3"},  {"bjk2_z7", "2"}};
    for (const auto& [box, value] : typed) ASSERT_TRUE(driver().type(kMain, box, value)) << box;
    EXPECT_FALSE(driver().control(kMain, "bjk3_z1")->isVisible());
    ASSERT_TRUE(driver().click(kMain, "按钮2"));
    driver().settle();

    auto* box = driver().find<ChartBox>(kMain, "排名曲线图");
    auto* view = box ? qobject_cast<QChartView*>(box->drawingWidget()) : nullptr;
    ASSERT_NE(view, nullptr);
    // A curve with a gap is drawn as pieces of line, each a series of the curve's name.
    std::vector<QLineSeries*> curves;
    int secondWeekPoints = 0;
    for (QAbstractSeries* series : view->chart()->series()) {
        auto* line = qobject_cast<QLineSeries*>(series);
        if (!line) continue;
        curves.push_back(line);
        if (line->name() == "第二周图") secondWeekPoints += static_cast<int>(line->count());
    }
    ASSERT_EQ(curves.size(), 3u) << "week 1 whole, week 2 broken at its empty Tuesday";
    EXPECT_EQ(curves[0]->name(), "第一周图");
    ASSERT_EQ(curves[0]->count(), 7);
    EXPECT_EQ(curves[0]->at(0).y(), 35);
    EXPECT_EQ(curves[0]->at(6).y(), 9);
    EXPECT_EQ(secondWeekPoints, 6) << "the empty Tuesday of week 2 is a gap, not a rank of 0";

    ASSERT_TRUE(driver().choose(kMain, "组合框周期", 1));
    for (const auto& [name, value] : typed) EXPECT_EQ(text(name), value) << name << " after picking 二周 again";
    EXPECT_TRUE(driver().control(kMain, "bjk2_z7")->isVisible());
}

TEST_F(RealWindow, VideoListFromTheDatabase) {
    act(9, {}, "按钮5");
    EXPECT_EQ(rows("超级列表框2"), 300);
    EXPECT_THAT(messages(), IsEmpty());
}

// Tabs 10 and 11: entering the account tab lists the newest reports; a Chinese search finds the
// sample's rows that hold the text.
TEST_F(RealWindow, CommunitySearchesFindTheTypedText) {
    ASSERT_TRUE(driver().showTab(10));
    EXPECT_EQ(text("总数据"), "总数：50");
    EXPECT_EQ(rows("超级列表框云数据"), 50);
    struct Case {
        int tab;
        std::string box, typed, button, list;
    };
    for (const Case& c : {Case{10, "编辑框云搜索", "一路向北", "按钮_cx", "超级列表框云数据"},
                          Case{11, "编辑框店铺", "企业店", "按钮店铺搜索", "超级列表框店铺"}}) {
        SCOPED_TRACE(c.button);
        act(c.tab, {{c.box, c.typed}}, c.button);
        ASSERT_GT(rows(c.list), 0);
        for (int row = 0; row < rows(c.list); ++row) EXPECT_THAT(cell(c.list, row, 1), HasSubstr(c.typed));
        EXPECT_THAT(messages(), IsEmpty());
    }
}

// The account report window: Chinese and a line break typed, the date picked in the calendar;
// the shared table gets that date alone and the CR LF a Windows box gives.
TEST_F(RealWindow, AccountReportStoresThePickedDate) {
    ASSERT_TRUE(driver().showTab(10));
    const QDate today = QDate::currentDate();
    const int day = today.day() == 15 ? 14 : 15;
    const WindowId report = WindowId::AccountReport;
    const bool opened = driver().inEntryWindow("按钮_曝光", report, [&] {
        EXPECT_TRUE(driver().type(report, "账号输入", "日历骗子"));
        EXPECT_TRUE(driver().type(report, "编辑框详细信息", "电话13800000000"));
        EXPECT_TRUE(driver().type(report, "编辑框被骗经过", "收款后\n拉黑"));
        EXPECT_TRUE(driver().pickDay(report, "日期框1", day));
        EXPECT_TRUE(driver().click(report, "按钮1"));
        EXPECT_EQ(text("账号输入", report), "") << "a stored report empties the form";
    });
    ASSERT_TRUE(opened);
    EXPECT_THAT(messages(), Contains(HasSubstr("提交成功")));
    const Rows stored = copy().admin.rows("SELECT zh, bpjg, bpsj, ip FROM " + copy().table("ysjww") +
                                          " WHERE zh = '日历骗子'");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][1], "收款后\r\n拉黑");
    const std::string date = std::to_string(today.year()) + "年" + std::to_string(today.month()) + "月" +
                             std::to_string(day) + "日";
    EXPECT_EQ(stored[0][2], date) << "a date box yields a date";
    EXPECT_NE(stored[0][3].value_or(""), "") << "the address from the IP page";
}

TEST_F(RealWindow, ShopComplaintIsStored) {
    ASSERT_TRUE(driver().showTab(11));
    const WindowId complaint = WindowId::ShopComplaint;
    const bool opened = driver().inEntryWindow("按钮店铺曝光", complaint, [&] {
        EXPECT_TRUE(driver().type(complaint, "编辑框名称", "窗口测试店"));
        EXPECT_TRUE(driver().type(complaint, "编辑框标题", "夏季连衣裙"));
        EXPECT_TRUE(driver().type(complaint, "编辑框链接", "https://item.example/1"));
        EXPECT_TRUE(driver().choose(complaint, "组合框店铺类型", 2));
        EXPECT_TRUE(driver().type(complaint, "编辑框原因", "删除差评\n辱骂"));
        EXPECT_TRUE(driver().click(complaint, "店铺提交"));
    });
    ASSERT_TRUE(opened);
    EXPECT_THAT(messages(), Contains(HasSubstr("提交成功")));
    const Rows stored = copy().admin.rows("SELECT spbt, tsll, jtyy FROM " + copy().table("dpts") +
                                          " WHERE dpmc = '窗口测试店'");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][0], "夏季连衣裙");
    EXPECT_EQ(stored[0][1], "恶意删除评价");
    EXPECT_EQ(stored[0][2], "删除差评\r\n辱骂");
}

// The IP page takes the request and never answers: Esc in the report window gives up at once,
// says so, and stores nothing.
TEST_F(RealWindow, EscEndsAReportWaitingForASilentIpPage) {
    ASSERT_TRUE(driver().showTab(10));
    service().setFault("/ic.asp", "stall", lasting(60000));
    const WindowId report = WindowId::AccountReport;
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (service().requests("ip_lookup").empty()) return;
        escape.stop();
        driver().pressEscape(report);
    });
    const bool opened = driver().inEntryWindow("按钮_曝光", report, [&] {
        EXPECT_TRUE(driver().type(report, "账号输入", "没等到地址"));
        EXPECT_TRUE(driver().type(report, "编辑框被骗经过", "经过"));
        EXPECT_TRUE(driver().pickDay(report, "日期框1", 1));
        escape.start(5);
        EXPECT_TRUE(driver().click(report, "按钮1"));
    });
    escape.stop();
    service().clearFaults();
    ASSERT_TRUE(opened);
    EXPECT_THAT(messages(), Contains(HasSubstr("已停止等待公网地址查询，没有提交")));
    EXPECT_EQ(copy().admin.number("SELECT COUNT(*) FROM " + copy().table("ysjww") + " WHERE zh = '没等到地址'"), 0);
}

// Tab 12: an item added, checked on a worker and clicked draws its history.
TEST_F(RealWindow, TrackingAddsChecksAndDrawsAnItem) {
    act(12, {{"编辑框_跟踪关键词", "连衣裙"}, {"编辑框_跟踪ID", "600000000205"}}, "按钮_添加跟踪");
    ASSERT_EQ(rows("超级列表框_跟踪"), 1);
    EXPECT_EQ(cell("超级列表框_跟踪", 0, 0), "连衣裙");
    EXPECT_EQ(cell("超级列表框_跟踪", 0, 1), "600000000205");
    ASSERT_TRUE(driver().click(kMain, "按钮_立即检查"));
    driver().settle();
    ASSERT_TRUE(pumpUntil([&] { return text("按钮_立即检查") == "立即检查"; }, std::chrono::seconds(30)));
    const std::vector<std::string> row = [&] {
        std::vector<std::string> cells;
        for (int column = 0; column < list("超级列表框_跟踪")->columnCount(); ++column)
            cells.push_back(cell("超级列表框_跟踪", 0, column));
        return cells;
    }();
    EXPECT_THAT(row, Contains("25")) << "the check found the item at row 25";
    ASSERT_TRUE(driver().clickRow(kMain, "超级列表框_跟踪", 0));
    driver().settle();
    auto* box = driver().find<ChartBox>(kMain, "跟踪曲线图");
    auto* view = box ? qobject_cast<QChartView*>(box->drawingWidget()) : nullptr;
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->chart()->series().isEmpty());
}

// Every caption of the shown windows fits its box in the window's font, as the user sees them.
TEST_F(RealWindow, NoCaptionIsClipped) {
    for (const WindowEntry& window : allWindows()) {
        if (window.id != kMain) controls().openWindow(window.id, false);
        EXPECT_THAT(captionFaults(*controls().window(window.id)), IsEmpty()) << window.name;
        if (window.id != kMain) controls().window(window.id)->root->close();
    }
}

// Closing the window while the IP page accepts and never answers ends the submission at once.
class RealWindowClosing : public RealWindowBase {};

TEST_F(RealWindowClosing, ClosingTheWindowDuringASilentIpLookupEndsTheProgram) {
    const std::unique_ptr<CommunityCopy> copy = openDatabase();
    skipWithoutDatabase(copy.get());
    auto silent = std::make_unique<SilentServer>();
    Config config = configuration(*copy);
    config.hosts.ipLookup = "127.0.0.1:" + std::to_string(silent->port());
    Shown shown(std::move(config), service().environment());
    WindowDriver& driver = shown.driver;
    QWidget* main = shown.program.controls().window(kMain)->root;
    ASSERT_TRUE(driver.showTab(10));

    // Closing ends the wait at once; five seconds is far above that and far below any time-out
    // of the request, so only a wait that ignores the close gets here, and the rescue hangs up.
    bool rescued = false;
    QTimer watch;
    std::optional<std::chrono::steady_clock::time_point> closedAt;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!closedAt && silent->accepted() > 0) {
            closedAt = std::chrono::steady_clock::now();
            main->close();
        } else if (closedAt && std::chrono::steady_clock::now() - *closedAt > std::chrono::seconds(5) && silent) {
            rescued = true;
            silent.reset();
        }
    });
    const WindowId report = WindowId::AccountReport;
    const bool opened = driver.inEntryWindow("按钮_曝光", report, [&] {
        EXPECT_TRUE(driver.type(report, "账号输入", "关窗骗子"));
        EXPECT_TRUE(driver.type(report, "编辑框被骗经过", "没有回音"));
        EXPECT_TRUE(driver.pickDay(report, "日期框1", 1));
        watch.start(5);
        EXPECT_TRUE(driver.click(report, "按钮1"));
    });
    watch.stop();
    ASSERT_TRUE(opened);
    ASSERT_TRUE(closedAt.has_value()) << "the IP page was never asked";
    EXPECT_FALSE(rescued) << "closing the window did not end the wait for the silent IP page";
    EXPECT_TRUE(pumpUntil([&] { return !main->isVisible(); }, std::chrono::seconds(5))) << "the window stayed open";
    EXPECT_EQ(copy->admin.number("SELECT COUNT(*) FROM " + copy->table("ysjww") + " WHERE zh = '关窗骗子'"), 0);
}

}  // namespace
}  // namespace qingsun
