/*
 * Handles the tracking tab: adding and removing tracked items, filling the list from the history,
 * running all checks on a worker, and drawing or exporting the selected item's history. Each
 * handler opens the history afresh through openHistory and refills the list afterwards. The check
 * button's caption doubles as the run state. toggleTrackedChecks reads the caption to choose
 * between starting and stopping the worker, and runChecks sets it back to idle when the run ends.
 */
#include <algorithm>

#include "features/tracking/handlers.h"
#include "features/tracking/history_chart.h"
#include "features/tracking/history_place.h"
#include "features/tracking/history_store.h"
#include "features/tracking/history_tables.h"
#include "features/tracking/tracked_run.h"
#include "features/tracking/tracking_controls.h"
#include "features/tracking/tracking_state.h"
#include "settings/config.h"
#include "ui/local_time.h"
#include "ui/workbook_file.h"

namespace qingsun {

namespace {

constexpr ControlRef kKeywordBox = mainControl("编辑框_跟踪关键词");
constexpr ControlRef kItemBox = mainControl("编辑框_跟踪ID");
constexpr ControlRef kKindBox = mainControl("组合框_跟踪类型");
constexpr ControlRef kCheckButton = mainControl("按钮_立即检查");
constexpr ControlRef kProgress = mainControl("进度条_跟踪");
// These captions are compared with the button's text, so they must stay distinct from each other.
constexpr std::string_view kIdleCaption = "立即检查";
constexpr std::string_view kRunningCaption = "停止检查";

// Empty for an item that was never checked.
std::string statusCell(const std::optional<RankCheck>& check) {
    return check ? std::string(statusCaption(check->status)) : std::string();
}

// A rank found after a page that could not be read has no overall number: its page and place stand.
std::string rankCell(const std::optional<RankCheck>& check) {
    if (!check || check->status != RankStatus::Ranked) return {};
    if (check->overallRank) return std::to_string(*check->overallRank);
    // Example: page 3, place 7 without an overall rank shows as 第3页第7位（前页缺失）.
    return "第" + std::to_string(check->page) + "页第" + std::to_string(check->place) + "位（前页缺失）";
}

// Lists the tracked items; the row the user had stays current when it is still there.
void fillTrackedList(AppContext& context, HistoryStore& store) {
    Controls& controls = context.controls;
    auto listed = store.listTracked();
    if (!listed) {
        controls.showMessage(listed.error, kTrackingTitle, MessageIcon::Error);
        return;
    }
    // Read before clearing, so the same row index can be selected again after the refill.
    const int current = controls.listCurrentRow(kTrackedList);
    controls.listClear(kTrackedList);
    for (const TrackedSummary& item : listed.value) {
        const int row = controls.listAddRow(kTrackedList);
        // The column order is what selectedTrackedItem reads back: keyword in 0, item in 1, kind
        // caption in 2.
        const std::string cells[] = {item.query.keyword, item.query.itemId, std::string(kindCaption(item.query.kind)),
                                     rankCell(item.latest), rankCell(item.best),
                                     item.best ? localTimeText(item.best->checkedAt) : std::string(),
                                     statusCell(item.latest), item.latest ? localTimeText(item.latest->checkedAt) : std::string()};
        for (int column = 0; column < static_cast<int>(std::size(cells)); ++column)
            controls.listSetCell(kTrackedList, row, column, cells[column]);
    }
    // Only the index is restored, so if rows before it were added or removed a different item
    // becomes current; an index past the new row count selects nothing.
    if (current >= 0 && current < controls.listRowCount(kTrackedList)) controls.listSelectRow(kTrackedList, current);
}

void refreshTrackedList(AppContext& context) {
    // When openHistory returns null it has already shown the error.
    if (auto store = openHistory(context)) fillTrackedList(context, *store);
}

void runChecks(AppContext& context) {
    Controls& controls = context.controls;
    // onCheck is left empty, so results are seen only through the refreshed list and the summary
    // message.
    TrackedRun run = runTrackedChecks(
        context, context.config.history.pauseSeconds, {},
        [&controls](int done, int total) {
            // A range of at least 1 keeps the bar valid when nothing is tracked; a total of 0
            // gives range 1 at position 0.
            controls.setProgressRange(kProgress, std::max(total, 1));
            controls.setProgressPosition(kProgress, done);
        });
    // Runs on the worker once the checks end, whether they finished or could not start.
    controls.setText(kCheckButton, kIdleCaption);
    refreshTrackedList(context);
    // The list has already been refreshed, even on this path where the run could not start.
    if (!run.error.empty()) return controls.showMessage(run.error, kTrackingTitle, MessageIcon::Error);
    std::string text = "检查完毕：" + std::to_string(run.checks) + " 项";
    if (run.unrecorded) text += "\n其中 " + std::to_string(run.unrecorded) + " 项没能写入排名记录：" + historyFilePath(context.config);
    controls.showMessage(text, kTrackingTitle, run.unrecorded ? MessageIcon::Warning : MessageIcon::Information);
}

}  // namespace

void enterTrackingTab(AppContext& context) {
    if (context.controls.getSelection(mainControl(kTabControl)) == kTrackingTab) refreshTrackedList(context);
}

void addTrackedItem(AppContext& context) {
    Controls& controls = context.controls;
    const std::string keyword = controls.getText(kKeywordBox);
    const std::string itemId = controls.getText(kItemBox);
    if (keyword.empty() || itemId.empty()) return controls.showMessage("请填写关键词和商品ID", kTrackingTitle);
    // Combo index 1 means paid; any other selection, including none, falls back to organic.
    const RankKind kind = controls.getSelection(kKindBox) == 1 ? RankKind::Paid : RankKind::Organic;
    auto store = openHistory(context);
    if (!store) return;
    auto added = store->addTracked({keyword, itemId, kind}, epochSecondsNow());
    if (!added) return controls.showMessage(added.error, kTrackingTitle, MessageIcon::Error);
    // A false added.value means the item was already tracked; the list is refilled either way.
    if (!added.value) controls.showMessage("这个商品已在跟踪列表中", kTrackingTitle);
    fillTrackedList(context, *store);
}

void removeTrackedItem(AppContext& context) {
    const std::optional<RankQuery> query = selectedTrackedItem(context);
    if (!query) return;
    auto store = openHistory(context);
    if (!store) return;
    // The checks stay in the history: tracking the item again shows them again.
    if (auto removed = store->removeTracked(query->keyword, query->itemId, query->kind); !removed)
        context.controls.showMessage(removed.error, kTrackingTitle, MessageIcon::Error);
    fillTrackedList(context, *store);
}

void toggleTrackedChecks(AppContext& context) {
    Controls& controls = context.controls;
    TrackingState& state = context.states.get<TrackingState>();
    // The caption alone decides the state, so the button text must only ever be set to one of the
    // two captions.
    if (controls.getText(kCheckButton) == kIdleCaption) {
        controls.setText(kCheckButton, kRunningCaption);
        controls.setProgressPosition(kProgress, 0);
        // The lambda captures the context by reference, and the handle is kept so that the next
        // click can stop this worker.
        state.checkWorker = controls.startWorker("tracked checks", [&context] { runChecks(context); });
    } else {
        controls.stopWorker(state.checkWorker);
        // Resetting the caption here makes the next click start a new run.
        controls.setText(kCheckButton, kIdleCaption);
    }
}

void showTrackedHistory(AppContext& context) {
    if (const auto selected = selectedItemHistory(context)) drawHistoryChart(context.controls, kHistoryChart, selected->checks);
}

void exportTrackedHistory(AppContext& context) {
    Controls& controls = context.controls;
    const auto selected = selectedItemHistory(context);
    if (!selected) return;
    // The file name is fixed in the program directory, so every export targets the same path.
    const std::string path = controls.programDirectory() + "/排名记录.xlsx";
    if (const FileWrite written = writeWorkbook(path, historyTable(selected->checks)); !written)
        return controls.showMessage("导出文件没能写入：" + written.error, "运行错误", MessageIcon::Error);
    // Where files cannot be opened, the user is told the path instead.
    if (controls.canOpenFiles()) controls.openFile(path);
    else controls.showMessage("排名记录已导出到：" + path, kTrackingTitle);
}

}  // namespace qingsun
