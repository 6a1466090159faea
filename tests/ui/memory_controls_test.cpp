/*
 * Checks InMemoryControls against the shared expectations from controls_contract.h, and adds
 * checks of its own: the start state, an entry window reset on reopening, picture bytes kept apart
 * from their decoded size, engine starts left to the handler thread, and clamped chart settings.
 * The fixture gives the controls a PNG-header sizer. It hands the contract a FrontEndProbe whose
 * callbacks wait on a condition, read a shown popup menu's items, size the clipboard picture and
 * raise a user stop. Each TEST_F builds its own fixture, so no controls object is shared between
 * tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ui/memory_controls.h"
#include "tests/support/controls_contract.h"
#include "tests/support/wait_until.h"

namespace qingsun {
namespace {

using testing::FrontEndProbe;

class InMemoryControlsTest : public ::testing::Test {
protected:
    // Pictures are told by their PNG header, as far as these tests need.
    InMemoryControls controls{OutputPlace{{}, testing::makeTemporaryFolder("program")}, {},
                              [](const Bytes& bytes) -> std::optional<PictureSize> {
                                  // A picture's size is the pair read from its PNG header; bytes
                                  // without one report no size.
                                  if (auto size = testing::pngSize(bytes)) return PictureSize{size->first, size->second};
                                  return std::nullopt;
                              }};
    // Callbacks in order: wait for a condition until a timeout, show a named popup menu and return
    // its items, the clipboard picture's size (nothing when it holds none), and raise a stop.
    FrontEndProbe probe{
        [](const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
            return testing::waitUntil(condition, timeout);
        },
        [this](std::string_view menu) {
            // popupMenu records the menu, and takeShownMenu hands that record back.
            controls.popupMenu(menu);
            return controls.takeShownMenu()->items;
        },
        [this]() -> std::optional<std::pair<int, int>> {
            const Bytes picture = controls.clipboardPicture();
            if (picture.empty()) return std::nullopt;
            return testing::pngSize(picture);
        },
        [this] {
            controls.clearStop();
            controls.requestStop();
        }};
};

// All 28 week-and-day controls, bjk1_z1 to bjk4_z7, start hidden, as does the browser box; 获取
// starts visible.
TEST_F(InMemoryControlsTest, StartState) {
    testing::expectStartState(controls);
    for (int week = 1; week <= 4; ++week)
        for (int day = 1; day <= 7; ++day) {
            std::string name = "bjk" + std::to_string(week) + "_z" + std::to_string(day);
            EXPECT_FALSE(controls.snapshot(namedControl(WindowId::Main, name)).visible) << name;
        }
    EXPECT_FALSE(controls.snapshot(mainControl("超文本浏览框1")).visible);
    EXPECT_TRUE(controls.snapshot(mainControl("获取")).visible);
}

TEST_F(InMemoryControlsTest, ListOperations) { testing::expectListOperations(controls); }

TEST_F(InMemoryControlsTest, MenuShowsOnlyVisibleItems) { testing::expectMenuShowsOnlyVisibleItems(controls, probe); }

TEST_F(InMemoryControlsTest, FilesAndFolders) { testing::expectFilesAndFolders(controls); }

TEST_F(InMemoryControlsTest, ClipboardTakesPictures) { testing::expectClipboardTakesPictures(controls, probe); }

TEST_F(InMemoryControlsTest, StoppedWorkerWritesNothing) { testing::expectStoppedWorkerWritesNothing(controls, probe); }

TEST_F(InMemoryControlsTest, StopAbortsRequestInFlight) { testing::expectStopAbortsRequestInFlight(controls, probe); }

TEST_F(InMemoryControlsTest, StopEndsAWorkersWait) { testing::expectStopEndsAWorkersWait(controls, probe); }

TEST_F(InMemoryControlsTest, InterfaceWaitsEndAtUserStop) { testing::expectInterfaceWaitsEndAtUserStop(controls, probe); }

TEST_F(InMemoryControlsTest, UnknownControlFails) { testing::expectUnknownControlFails(controls); }

TEST_F(InMemoryControlsTest, DateBoxYieldsADate) {
    testing::expectDateBoxYieldsADate(controls, [this](DateTime picked) {
        controls.setDate(namedControl(WindowId::AccountReport, "日期框1"), picked);
    });
}

// Text typed and an item picked in the AccountReport window are gone once it is closed and opened
// again: the text is empty and the selection is back at 0.
TEST_F(InMemoryControlsTest, EntryWindowOpensEmptyEachTime) {
    const ControlRef account{WindowId::AccountReport, "账号输入"};
    const ControlRef kind{WindowId::AccountReport, "组合框旺旺"};
    controls.openWindow(WindowId::AccountReport, true);
    controls.setText(account, "骗子123");
    controls.selectItem(kind, 5);
    controls.closeWindow(WindowId::AccountReport);
    controls.openWindow(WindowId::AccountReport, true);
    EXPECT_EQ(controls.getText(account), "");
    EXPECT_EQ(controls.getSelection(kind), 0);
}

TEST_F(InMemoryControlsTest, PicturesKeepTheirBytesAndReportWhetherTheyDecode) {
    // Its own decoder claims 4 × 3 for any bytes starting with "PNG". The stored bytes and the
    // reported size can then be told apart: bytes are kept even when they do not decode, and then
    // no size is reported.
    InMemoryControls probing{OutputPlace{{}, testing::makeTemporaryFolder("program")}, {}, [](const Bytes& bytes) {
                                 return bytes.starts_with("PNG") ? std::optional<PictureSize>({4, 3}) : std::nullopt;
                             }};
    const ControlRef box = mainControl("图片框1");
    probing.setPicture(box, "PNG....");
    EXPECT_EQ(probing.getPicture(box), "PNG....");
    EXPECT_EQ(probing.snapshot(box).pictureSize->width, 4);
    probing.setPicture(box, "<html>not a picture</html>");
    EXPECT_EQ(probing.getPicture(box), "<html>not a picture</html>");
    EXPECT_FALSE(probing.snapshot(box).pictureSize.has_value());
    probing.setPicture(box, "");
    EXPECT_EQ(probing.getPicture(box), "");
}

// A worker's navigation only records the address, while the handler thread starts the engine,
// and on its failure forgets the starter. The worker must not read what that thread writes
// (the thread sanitizer's build sees it when it does).
TEST(InMemoryControlsBrowser, AWorkersNavigationLeavesTheEngineToTheHandlerThread) {
    std::vector<std::string> messages;
    // Every message shown is collected, so the single failure report can be counted.
    InMemoryControls controls{OutputPlace{{}, testing::makeTemporaryFolder("program")},
                              {[&](std::string_view, std::string_view text, MessageIcon) { messages.emplace_back(text); }, {}, false}};
    std::atomic<int> starts{0};
    // Counts each start; every start fails with this reason and no engine.
    controls.setBrowserEngine([&](const BrowserSettings&) {
        ++starts;
        return BrowserEngineStart{nullptr, "no engine here"};
    });
    const ControlRef browser = mainControl("超文本浏览框1");
    std::atomic<bool> looping{false};
    std::atomic<bool> done{false};
    // The worker navigates again and again until `done`, racing the test thread's own navigations.
    controls.startWorker("navigating", [&] {
        while (!done.load(std::memory_order_relaxed)) {
            controls.browserNavigate(browser, "http://127.0.0.1:9/worker");
            looping.store(true, std::memory_order_relaxed);
        }
    });
    // The test thread navigates only once the worker has navigated at least once.
    ASSERT_TRUE(testing::waitUntil([&] { return looping.load(std::memory_order_relaxed); }));
    // The first navigation here starts the engine and gets its failure; the second must not start
    // it again.
    controls.browserNavigate(browser, "http://127.0.0.1:9/handler");
    controls.browserNavigate(browser, "http://127.0.0.1:9/again");
    done = true;
    ASSERT_TRUE(controls.waitForWorkers(std::chrono::seconds(10)));
    EXPECT_EQ(starts.load(), 1) << "only the handler thread starts the engine, and only once";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "网页浏览组件无法启动：no engine here");
    // rfind at position 0 tests only a prefix, so whichever address was set last, it starts with
    // the shared one.
    EXPECT_EQ(controls.snapshot(browser).browserUrl.rfind("http://127.0.0.1:9/", 0), 0u);
}

TEST_F(InMemoryControlsTest, ChartClampsItsSettings) {
    // With 7 points and 2 curves, curve 5 does not exist, so curve 0 is current. Its point 6 gets
    // -5, clamped to 0. Curve 1's point 6 gets 2e7, clamped to 10,000,000. Zero divisions become
    // 1, and lowering the curve count to 1 drops curve 1.
    const ControlRef chart = mainControl("排名曲线图");
    controls.setChartSetting(chart, ChartSetting::PointCount, 7.0);
    controls.setChartSetting(chart, ChartSetting::CurveCount, 2.0);
    controls.setChartSetting(chart, ChartSetting::CurrentCurve, 5.0);  // out of range selects curve 0
    controls.setChartSetting(chart, ChartSetting::CurrentPoint, 6.0);
    controls.setChartSetting(chart, ChartSetting::PointValue, -5.0);
    // The current point stays 6 when the current curve changes.
    controls.setChartSetting(chart, ChartSetting::CurrentCurve, 1.0);
    controls.setChartSetting(chart, ChartSetting::PointValue, 2e7);
    controls.setChartSetting(chart, ChartSetting::ValueDivisions, 0.0);
    const RankChartModel model = controls.snapshot(chart).chart;
    ASSERT_EQ(model.curves.size(), 2u);
    EXPECT_EQ(model.curves[0].values[6], 0);
    EXPECT_EQ(model.curves[1].values[6], 10'000'000);
    EXPECT_EQ(model.valueDivisions, 1);
    EXPECT_EQ(model.title, "产品排名曲线图");
    controls.setChartSetting(chart, ChartSetting::CurveCount, 1.0);
    EXPECT_EQ(controls.snapshot(chart).chart.curves.size(), 1u);
}

}  // namespace
}  // namespace qingsun
