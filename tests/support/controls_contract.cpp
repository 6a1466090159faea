/*
 * Holds contract checks that every implementation of Controls must pass, called by each front
 * end's tests with that front end's Controls and a FrontEndProbe for what the interface cannot
 * show. The checks cover list editing, menus, files, the clipboard, unknown names, date boxes and
 * the stopping of workers and waits. The worker checks run code through startWorker and record its
 * progress in shared atomic flags. The test thread waits on those flags with probe.waitFor, so the
 * front end keeps handling events meanwhile. Helpers make temporary folders and read the sample
 * PNG and its size.
 */
#include "tests/support/controls_contract.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "tests/support/silent_server.h"
#include "ui/local_time.h"

namespace qingsun::testing {

namespace {

const ControlRef kKeywordList = mainControl("超级列表框关键词1");
// The rank list has ten columns, indexes 0 to 9; the checks below read index 10 as beyond the end.
const ControlRef kRankList = mainControl("超级列表框_排名");

// Sets `flag` when the worker's frame is left, however it is left.
struct EndMark {
    // Shared between the test and the worker's closure, so the flag lives as long as either one
    // holds it.
    std::shared_ptr<std::atomic<bool>> flag;
    ~EndMark() { flag->store(true); }
};

}  // namespace

// Creates the build tree's "test-tmp" area first. mkdtemp replaces the six X's in place, so
// "files" becomes "files-" followed by six characters, and creates the folder.
std::string makeTemporaryFolder(const std::string& label) {
    auto base = std::filesystem::path(QINGSUN_BINARY_DIR) / "test-tmp";
    std::filesystem::create_directories(base);
    std::string pattern = (base / (label + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

// Checks a freshly opened main window. Some combo boxes start with the first entry selected, the
// period box starts with none (-1), and the picture box is empty.
void expectStartState(Controls& controls) {
    EXPECT_EQ(controls.getSelection(mainControl(kTabControl)), 0);
    EXPECT_EQ(controls.getSelection(mainControl("组合框周期")), -1);
    EXPECT_EQ(controls.getSelection(mainControl("组合框查询")), 0);
    EXPECT_EQ(controls.getSelection(mainControl("组合框店铺")), 0);
    EXPECT_EQ(controls.getText(mainControl("获取")), "综合排名搜索");
    EXPECT_EQ(controls.getText(mainControl("标签1")), "主  图：0/0");
    EXPECT_EQ(controls.getText(mainControl("编辑框_关键词")), "");
    EXPECT_EQ(controls.listColumnCount(kRankList), 10);
    EXPECT_EQ(controls.listColumnTitle(kRankList, 9), "发货地点");
    // A title past the last column reads as empty rather than failing.
    EXPECT_EQ(controls.listColumnTitle(kRankList, 10), "");
    EXPECT_EQ(controls.getPicture(mainControl("图片框1")), "");
    // No page was ever loaded: nothing to read, and asking does not start the engine.
    EXPECT_EQ(controls.browserDocumentProperty(mainControl("超文本浏览框1"), "cookie"), "");
}

// Traces where listAddRow puts rows. With no position a row is appended, at 0 it goes first, and a
// position past the end or a negative one appends. Rows go "" → "", "second" → "first", "",
// "second" → then "last" at 3 and "appended" at 4, giving five rows.
void expectListOperations(Controls& controls) {
    controls.listClear(kRankList);
    EXPECT_EQ(controls.listAddRow(kRankList), 0);
    // The second argument is the first cell's text; std::nullopt as the position means append.
    EXPECT_EQ(controls.listAddRow(kRankList, std::nullopt, std::string_view("second")), 1);
    EXPECT_EQ(controls.listAddRow(kRankList, 0, std::string_view("first")), 0);
    EXPECT_EQ(controls.listAddRow(kRankList, 99, std::string_view("last")), 3);
    EXPECT_EQ(controls.listAddRow(kRankList, -5, std::string_view("appended")), 4);
    EXPECT_EQ(controls.listRowCount(kRankList), 5);
    EXPECT_EQ(controls.listGetCell(kRankList, 0, 0), "first");
    EXPECT_EQ(controls.listGetCell(kRankList, 1, 0), "");
    EXPECT_EQ(controls.listGetCell(kRankList, 2, 0), "second");

    // Quotes and non-ASCII text must come back verbatim. Writes to column 10 or row 7, which do
    // not exist, are ignored and add no row.
    controls.listSetCell(kRankList, 2, 9, "杭州 \"滨江\"");
    controls.listSetCell(kRankList, 2, 10, "no such column");
    controls.listSetCell(kRankList, 7, 0, "no such row");
    EXPECT_EQ(controls.listGetCell(kRankList, 2, 9), "杭州 \"滨江\"");
    EXPECT_EQ(controls.listGetCell(kRankList, 2, 10), "");
    EXPECT_EQ(controls.listRowCount(kRankList), 5);

    // No selection reads as row -1, whose cells are empty.
    EXPECT_EQ(controls.listCurrentRow(kRankList), -1);
    // Reading through the "no selection" value must not fail.
    EXPECT_EQ(controls.listGetCell(kRankList, controls.listCurrentRow(kRankList), 0), "");
    controls.listSelectRow(kRankList, 3);
    EXPECT_EQ(controls.listCurrentRow(kRankList), 3);
    // Only needs to run without error; its effect is not checked.
    controls.listEnsureVisible(kRankList, 3);
    controls.listSelectRow(kRankList, -1);
    EXPECT_EQ(controls.listCurrentRow(kRankList), -1);

    controls.listClear(kRankList);
    EXPECT_EQ(controls.listRowCount(kRankList), 0);
    EXPECT_EQ(controls.listAddRow(kRankList), 0);
    controls.listClear(kRankList);
}

// Each hidden item is shown again straight away, so the next check and later tests see the full
// menu. The last check confirms that a second menu was left alone.
void expectMenuShowsOnlyVisibleItems(Controls& controls, const FrontEndProbe& probe) {
    controls.setMenuItemVisible("关键词联想", "复制标签", false);
    EXPECT_EQ(probe.shownMenuItems("关键词联想"), std::vector<std::string>{"复制关键词"});
    controls.setMenuItemVisible("关键词联想", "复制标签", true);
    controls.setMenuItemVisible("关键词联想", "复制关键词", false);
    EXPECT_EQ(probe.shownMenuItems("关键词联想"), std::vector<std::string>{"复制标签"});
    controls.setMenuItemVisible("关键词联想", "复制关键词", true);
    // Hidden items are left out of what the probe shows.
    EXPECT_EQ(probe.shownMenuItems("手机综合查询"), (std::vector<std::string>{"打开商品", "导出全部信息"}));
}

// createFolder makes only the last folder, so a missing parent fails, and it reports false for a
// folder that already exists. writeFile replaces an existing file and fails for an empty path or a
// missing folder.
void expectFilesAndFolders(Controls& controls) {
    const std::string folder = makeTemporaryFolder("files") + "/图片";
    EXPECT_TRUE(controls.createFolder(folder));
    EXPECT_FALSE(controls.createFolder(folder)) << "an existing folder";
    EXPECT_FALSE(controls.createFolder(folder + "/missing/child")) << "a missing parent";
    const std::string file = folder + "/1.jpg";
    // Four bytes given with an explicit length, so the embedded NUL is written too; this checks
    // that bytes are written as given.
    EXPECT_TRUE(controls.writeFile(file, std::string("\xFF\xD8\0\x01", 4)));
    EXPECT_TRUE(controls.writeFile(file, "ab")) << "an existing file is replaced";
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "ab");
    EXPECT_FALSE(controls.writeFile("", "x"));
    EXPECT_FALSE(controls.writeFile(folder + "/missing/1.jpg", "x"));
    // After the writes, the folder holds only 1.jpg.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary file is left behind";
    EXPECT_FALSE(controls.programDirectory().empty());
    EXPECT_NE(controls.programDirectory().back(), '/');
}

// If the file cannot be read the result is empty, and pngSize then gives nullopt, which the
// caller's assertion reports.
Bytes samplePng() {
    std::ifstream in(std::filesystem::path(QINGSUN_SOURCE_DIR) / "double/data/images/a.png", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Needs 24 bytes: the 8-byte signature, the chunk's 4-byte length and 4-byte type, then width at
// offset 16 and height at 20.
std::optional<std::pair<int, int>> pngSize(const Bytes& bytes) {
    // The signature, then the IHDR chunk with width and height as big-endian words.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
    auto word = [&](std::size_t at) {
        int value = 0;
        // Bytes are read as unsigned so values of 0x80 and above add rather than subtract. For
        // example 00 00 00 28 gives 40, and 00 00 01 2C gives 300.
        for (std::size_t i = 0; i < 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return std::pair{word(16), word(20)};
}

void expectClipboardTakesPictures(Controls& controls, const FrontEndProbe& probe) {
    const Bytes png = samplePng();
    // Checks the sample itself first, so a missing or changed file stops here and is not blamed on
    // the clipboard.
    ASSERT_EQ(pngSize(png), (std::pair{40, 40}));
    EXPECT_TRUE(controls.setClipboardPicture(png));
    EXPECT_EQ(probe.clipboardPictureSize(), (std::pair{40, 40}));
    EXPECT_FALSE(controls.setClipboardPicture("no picture at all"));
    EXPECT_FALSE(controls.setClipboardPicture(""));
    EXPECT_TRUE(controls.setClipboardText("标题"));
    // A text placed after the picture leaves no picture on the clipboard.
    EXPECT_EQ(probe.clipboardPictureSize(), std::nullopt) << "a text takes the picture's place";
}

// The worker reports "started" and then waits for `release`, which is set only after stopWorker
// has returned true. The check therefore requires that the worker's next Controls call does not
// return to it: `wroteAfterStop` stays false, no file appears and the label keeps "started".
// EndMark still reports the end, because the frame is left.
void expectStoppedWorkerWritesNothing(Controls& controls, const FrontEndProbe& probe) {
    const ControlRef label = mainControl("进度");
    const std::string file = makeTemporaryFolder("stop") + "/after-stop.txt";
    controls.setText(label, "");
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto wroteAfterStop = std::make_shared<std::atomic<bool>>(false);

    // The flags are captured by value as shared pointers, and the front end by reference.
    WorkerHandle worker = controls.startWorker("contract", [&controls, label, file, release, ended, wroteAfterStop] {
        EndMark mark{ended};
        controls.setText(label, "started");
        // Every line after this wait runs after the stop.
        waitUntil([&] { return release->load(); });
        controls.setText(label, "written after the stop");
        controls.writeFile(file, "written after the stop");
        wroteAfterStop->store(true);
    });
    ASSERT_NE(worker, 0u);
    // Stops only once the worker is known to be inside its wait.
    ASSERT_TRUE(probe.waitFor([&] { return controls.getText(label) == "started"; }, std::chrono::seconds(10)));
    EXPECT_TRUE(controls.stopWorker(worker));
    release->store(true);
    ASSERT_TRUE(probe.waitFor([&] { return ended->load(); }, std::chrono::seconds(10)));
    // The worker's frame ended before it reached its last line.
    EXPECT_FALSE(wroteAfterStop->load());
    EXPECT_EQ(controls.getText(label), "started");
    EXPECT_FALSE(std::filesystem::exists(file));
    // The worker's frame has ended; the pool notes its end a moment later.
    EXPECT_TRUE(probe.waitFor([&] { return !controls.stopWorker(worker); }, std::chrono::seconds(10)))
        << "an ended worker is not stopped again";
    // A handle of 0, which startWorker never returns for a started worker, stops nothing.
    EXPECT_FALSE(controls.stopWorker(0));
}

// Each kind of call is tried: reading, writing, adding a list row and reading a browser property.
void expectUnknownControlFails(Controls& controls) {
    const ControlRef typo = namedControl(WindowId::Main, "获取了");
    EXPECT_THROW(controls.getText(typo), UnknownControl);
    EXPECT_THROW(controls.setText(typo, "x"), UnknownControl);
    EXPECT_THROW(controls.listAddRow(typo, std::nullopt, std::nullopt), UnknownControl);
    EXPECT_THROW(controls.browserDocumentProperty(typo, "cookie"), UnknownControl);
    // Catalogues are per window: a name that exists in the main window is unknown in the report
    // window.
    EXPECT_THROW(controls.setText(namedControl(WindowId::AccountReport, "获取"), "x"), UnknownControl)
        << "a name of another window";
}

// The stop is sent only after the silent server has counted a connection, so readUrl is waiting on
// the network at that moment.
void expectStopAbortsRequestInFlight(Controls& controls, const FrontEndProbe& probe) {
    SilentServer server;
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto returned = std::make_shared<std::atomic<bool>>(false);
    const std::string address = "http://127.0.0.1:" + std::to_string(server.port()) + "/hangs";
    WorkerHandle worker = controls.startWorker("contract", [&controls, address, ended, returned] {
        EndMark mark{ended};
        controls.readUrl(address);
        returned->store(true);
    });
    // Ten seconds for the connection to arrive at all.
    ASSERT_TRUE(probe.waitFor([&] { return server.accepted() > 0; }, std::chrono::seconds(10)));
    EXPECT_TRUE(controls.stopWorker(worker));
    // The request would wait for a minute; the stop ends it long before.
    ASSERT_TRUE(probe.waitFor([&] { return ended->load(); }, std::chrono::seconds(20)));
    // readUrl did not return to the worker; the stop ended the worker inside the call.
    EXPECT_FALSE(returned->load());
}

// Runs the same check once for each kind of wait. SCOPED_TRACE names the kind in any failure.
void expectStopEndsAWorkersWait(Controls& controls, const FrontEndProbe& probe) {
    const ControlRef label = mainControl("进度");
    const std::pair<const char*, std::function<void()>> waits[] = {
        {"waitWithEvents", [&controls] { controls.waitWithEvents(60'000); }},
        {"waitBriefly", [&controls] { controls.waitBriefly(std::chrono::minutes(1)); }},
    };
    for (const auto& [name, wait] : waits) {
        SCOPED_TRACE(name);
        auto ended = std::make_shared<std::atomic<bool>>(false);
        auto returned = std::make_shared<std::atomic<bool>>(false);
        controls.setText(label, "");
        // The std::function is copied into the closure, so the worker keeps its own copy of the
        // wait.
        WorkerHandle worker = controls.startWorker("contract", [&controls, label, ended, returned, wait] {
            EndMark mark{ended};
            controls.processEvents();
            controls.setText(label, "waiting");
            // Both waits last one minute, in milliseconds for waitWithEvents and as a duration for
            // waitBriefly, which is far past the 20-second limit below.
            wait();
            returned->store(true);
        });
        ASSERT_TRUE(probe.waitFor([&] { return controls.getText(label) == "waiting"; }, std::chrono::seconds(10)));
        EXPECT_TRUE(controls.stopWorker(worker));
        // The wait would last a minute; the stop ends it long before.
        ASSERT_TRUE(probe.waitFor([&] { return ended->load(); }, std::chrono::seconds(20)));
        EXPECT_FALSE(returned->load());
    }
}

void expectInterfaceWaitsEndAtUserStop(Controls& controls, const FrontEndProbe& probe) {
    // Called on the interface thread itself, not in a worker. Zero and 20 ms waits run out and
    // report true.
    EXPECT_TRUE(controls.waitBriefly(std::chrono::milliseconds(0)));
    EXPECT_TRUE(controls.waitBriefly(std::chrono::milliseconds(20))) << "a wait that nobody stops runs out";
    EXPECT_TRUE(controls.waitWithEvents(20));
    // An hour, and the longest int of milliseconds: only the stop can end these within the test.
    const std::pair<const char*, std::function<bool()>> waits[] = {
        {"waitBriefly", [&] { return controls.waitBriefly(std::chrono::hours(1)); }},
        {"waitWithEvents", [&] { return controls.waitWithEvents(std::numeric_limits<int>::max()); }},
    };
    for (const auto& [name, wait] : waits) {
        SCOPED_TRACE(name);
        // The probe clears the stop left by the previous turn, so each kind of wait starts
        // unstopped. The first wait then reports false, and the stop stays in force, so a second
        // wait returns false at once.
        probe.userStopsNextWait();
        EXPECT_FALSE(wait());
        EXPECT_TRUE(controls.stopRequested());
        EXPECT_FALSE(wait()) << "a stopped handler waits no more";
    }
}

void expectDateBoxYieldsADate(Controls& controls, const std::function<void(DateTime)>& showInBox) {
    const ControlRef box = namedControl(WindowId::AccountReport, "日期框1");
    controls.openWindow(WindowId::AccountReport, false);
    const DateTime before = dateOnly(localNow());
    const DateTime shown = controls.getDate(box);
    // Today is read before and after getDate, so the check passes even if midnight falls between
    // the reads.
    EXPECT_TRUE(shown == before || shown == dateOnly(localNow())) << "today, from midnight";
    // A leap day, the last second of a year and one second past midnight: each must come back with
    // its time set to 00:00:00.
    for (const DateTime& picked : {DateTime{2024, 5, 1, 14, 3, 22}, DateTime{2023, 12, 31, 23, 59, 59},
                                   DateTime{2024, 2, 29, 0, 0, 1}}) {
        showInBox(picked);
        EXPECT_EQ(controls.getDate(box), (DateTime{picked.year, picked.month, picked.day, 0, 0, 0}));
    }
}

}  // namespace qingsun::testing
