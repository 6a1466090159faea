// qingsun-tour: drives the real windows against the sandbox through the main action of every tab
// and both entry windows, and saves one picture per step. scripts/tour runs it.
//
//   qingsun-tour --config FILE FOLDER

#include <QApplication>
#include <QDir>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/events.h"
#include "app/program.h"
#include "app/qt/app_font.h"
#include "app/qt/browser_module_entry.h"
#include "app/qt/main_window_start.h"
#include "features/tracking/history_store.h"
#include "app/qt/qt_controls.h"
#include "app/qt/tour/window_driver.h"
#include "settings/program_config.h"
#include "settings/request_settings.h"

namespace qingsun {
namespace {

// One step of the tour. It shows tab `tab`, makes the choices, types the texts, clicks `button`,
// can click the first row of `pickFirstRow`, and saves `picture`. When `window` is set, the
// filling and the picture happen inside that entry window instead.
struct Step {
    std::string picture;
    int tab = 0;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, int>> choices;
    std::string button;  // with `window`: the tab's button that opens it
    std::optional<WindowId> window;
    std::string pickFirstRow;  // a list whose first row is then clicked
};

std::vector<Step> tourSteps(const Config& config) {
    // The item address uses the configured item host, and the reviews and item-details steps type
    // it. Steps run in list order, so step 16 acts on tab 12 after step 15 has added its tracked
    // item there.
    const std::string item = "https://" + config.hosts.itemTaobao + "/item.htm?id=520000000001";
    return {
        {"00-start", 0, {}, {}, "", {}},
        {"01-keyword-ranking", 0, {{"编辑框_关键词", "连衣裙"}, {"编辑框_页数", "2"}}, {}, "获取", {}},
        {"02-paid-placements", 1, {{"编辑框_直通车关键词", "连衣裙"}, {"编辑框_直通车页数", "1"}}, {}, "获取1", {}},
        {"03-keyword-suggestions", 2, {{"编辑框1", "连衣裙"}}, {}, "按钮搜索", {}},
        {"04-buyer-reputation", 3, {{"编辑框_信誉", "tb_safe_buyer"}}, {}, "按钮1", {}},
        {"05-listing-times", 4, {{"编辑框产品链接", "520000000001"}}, {}, "按钮_ww1", {}},
        {"06-item-rank", 5, {{"编辑框_关键词pm", "连衣裙"}, {"编辑框_id", "600000000105"}}, {}, "获取2", {}},
        {"07-reviews", 6, {{"编辑框_产品地址", item}}, {}, "按钮_开始采集", {}},
        {"08-item-details", 7, {{"编辑框_网站链接", item}}, {}, "按钮_获取信息", {}},
        {"09-rank-chart", 8,
         {{"bjk1_z1", "35"}, {"bjk1_z2", "28"}, {"bjk1_z3", "30"}, {"bjk1_z4", "21"}, {"bjk1_z5", "18"},
          {"bjk1_z6", "12"}, {"bjk1_z7", "9"}, {"bjk2_z1", "8"}, {"bjk2_z2", "8"}, {"bjk2_z3", "6"},
          {"bjk2_z4", "7"}, {"bjk2_z5", "5"}, {"bjk2_z6", "3"}, {"bjk2_z7", "2"}},
         {{"组合框周期", 1}}, "按钮2", {}},
        {"10-videos", 9, {}, {}, "按钮5", {}},
        {"11-account-reports", 10, {{"编辑框云搜索", "一路向北"}}, {}, "按钮_cx", {}},
        {"12-shop-complaints", 11, {{"编辑框店铺", "企业店"}}, {}, "按钮店铺搜索", {}},
        {"13-account-report-window", 10, {{"账号输入", "tb_scammer_01"}}, {}, "按钮_曝光", WindowId::AccountReport},
        {"14-shop-complaint-window", 11, {}, {}, "按钮店铺曝光", WindowId::ShopComplaint},
        {"15-rank-tracking", 12, {{"编辑框_跟踪关键词", "连衣裙"}, {"编辑框_跟踪ID", "600000000205"}}, {}, "按钮_添加跟踪", {}},
        {"16-rank-tracking-history", 12, {}, {}, "按钮_立即检查", {}, "超级列表框_跟踪"},
    };
}

// Fills the window's boxes and choices as a user would; choices first, since choosing a period
// empties the boxes the texts then fill.
bool fill(WindowDriver& driver, WindowId id, const Step& step) {
    // The step stops with false at the first choose or type that fails; no text is typed after a
    // failed choice.
    for (const auto& [name, index] : step.choices)
        if (!driver.choose(id, name, index)) return false;
    for (const auto& [name, text] : step.texts)
        if (!driver.type(id, name, text)) return false;
    return true;
}

bool savePicture(const BuiltWindow& window, const Step& step, const QString& folder) {
    // The path is printed before saving. The result is false when the grabbed image cannot be
    // written, for example if the folder cannot be written to.
    const QString file = folder + "/" + QString::fromStdString(step.picture) + ".png";
    std::cout << file.toStdString() << '\n';
    return window.root->grab().save(file);
}

bool perform(QtControls& controls, WindowDriver& driver, const Step& step, const QString& folder) {
    if (!driver.showTab(step.tab)) return false;
    if (step.window) {
        bool done = false;
        // inEntryWindow is given the button that opens the window and the work to do in it. done
        // carries that work's outcome out, and the step passes only if both the opening and the
        // work succeeded.
        const bool opened = driver.inEntryWindow(step.button, *step.window, [&] {
            driver.settle();
            done = fill(driver, *step.window, step) && savePicture(*controls.window(*step.window), step, folder);
        });
        return opened && done;
    }
    // On the main window the step fills, clicks if a button is named, and settles before the
    // picture. Step 00 names no button, so it only saves the starting view.
    if (!fill(driver, WindowId::Main, step)) return false;
    if (!step.button.empty() && !driver.click(WindowId::Main, step.button)) return false;
    driver.settle();
    if (!step.pickFirstRow.empty()) {
        if (!driver.clickRow(WindowId::Main, step.pickFirstRow, 0)) return false;
        driver.settle();
    }
    return savePicture(*controls.window(WindowId::Main), step, folder);
}

// A fortnight of daily checks before today's, as the scheduled run would have kept them, so the
// tracking tab has a history to draw: the item climbs, drops out once and is blocked once.
void seedTrackingHistory(const std::string& path) {
    // The old file is removed so every run starts with the same fourteen checks. If the store
    // cannot be opened, nothing is seeded and the tour still goes on.
    std::filesystem::remove(path);
    auto store = HistoryStore::open(path).store;
    if (!store) return;
    const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count();
    // One entry per day, oldest first. A positive number is the overall rank, 0 means not found,
    // and -1 means the page was not a result page.
    const int ranks[] = {58, 52, 47, 47, 41, 0, 36, 30, 31, 26, -1, 22, 25, 25};
    for (int day = 0; day < static_cast<int>(std::size(ranks)); ++day) {
        RankCheck check;
        // Entry 0 is dated 14 days before now and the last entry 1 day before, 86400 seconds to a
        // day.
        check.checkedAt = now - (std::size(ranks) - day) * 86400LL;
        check.query = {"连衣裙", "600000000205", RankKind::Organic};
        if (ranks[day] > 0) {
            check.status = RankStatus::Ranked;
            check.overallRank = ranks[day];
            // With 20 results to a page, rank 58 gives page (58+19)/20 = 3 and place 57%20+1 = 18.
            // Rank 41 gives page 3, place 1. pagesSearched equals the page where the item was
            // found.
            check.page = (ranks[day] + 19) / 20;
            check.place = (ranks[day] - 1) % 20 + 1;
            check.pagesSearched = check.page;
        } else {
            check.status = ranks[day] == 0 ? RankStatus::NotFound : RankStatus::NotAResultPage;
            // Not found records all 10 pages searched. A non-result page records none and keeps
            // the reason text.
            check.pagesSearched = ranks[day] == 0 ? 10 : 0;
            if (ranks[day] < 0) check.reason = "搜索结果页没有商品列表（listItem）";
        }
        store->record(check);
    }
}

int runTour(int argc, char** argv) {
    // Exit code 2 means bad usage or an unreadable config, 1 means a failed step, and 0 means
    // every step passed.
    if (argc != 4 || std::string(argv[1]) != "--config") {
        std::cerr << "usage: qingsun-tour --config FILE FOLDER\n";
        return 2;
    }
    setBrowserEnvironment(false);
    ConfigLoad load = loadProgramConfig(std::filesystem::path(argv[2]), nullptr, nullptr);
    if (!load.config) {
        std::cerr << "qingsun-tour: " << load.error << '\n';
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[3]);
    // Files the handlers write (images, reviews, the workbook) go beside the pictures.
    QDir().mkpath(folder + "/files");
    // QApplication sees only the program name, so qtArgc of 1 keeps the config and folder
    // arguments out of Qt's option parsing. It holds a reference to qtArgc, which lives until
    // runTour returns.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    applyApplicationFont();
    std::string trustError;
    RequestEnvironment network = makeRequestEnvironment(*load.config, trustError);
    // Messages are written out rather than shown, so that no box waits for a click.
    QtControls::Hooks hooks{[](std::string_view title, std::string_view text, MessageIcon) {
                                std::cerr << title << '\t' << text << '\n';
                            },
                            [](std::string_view address) { std::cerr << "open\t" << address << '\n'; },
                            [](int) {}};
    const std::vector<Step> steps = tourSteps(*load.config);
    // The history path is set before seeding and before the config moves into Program, so the
    // seeded file is the one the tracking tab reads.
    load.config->history.path = folder.toStdString() + "/files/history.sqlite";
    seedTrackingHistory(load.config->history.path);
    Program<QtControls> program(std::move(*load.config), std::move(network),
                                OutputPlace{{}, folder.toStdString() + "/files"}, hooks);
    QtControls& controls = program.controls();
    startMainWindow(program);
    // The tour never calls exec(). The main window is shown and its Created event is raised
    // directly, as the interface thread would at start.
    controls.window(WindowId::Main)->root->show();
    controls.dispatch(WindowId::Main, "", EventKind::Created);
    WindowDriver driver(controls);
    // The tour stops at the first failing step and names that step's picture.
    for (const Step& step : steps)
        if (!perform(controls, driver, step, folder)) {
            std::cerr << "qingsun-tour: step " << step.picture << " failed\n";
            return 1;
        }
    return 0;
}

}  // namespace
}  // namespace qingsun

int main(int argc, char** argv) { return qingsun::runTour(argc, argv); }
