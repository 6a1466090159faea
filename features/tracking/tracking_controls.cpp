/*
 * Maps rank kinds and statuses to the captions shown in the tracking list, and reads back the
 * tracked list's current row. selectedItemHistory chains three steps: the row lookup, opening the
 * history and reading it. It stops at the first step that fails, after that step has shown its
 * message, so callers only need to test for nullopt.
 */
#include "features/tracking/tracking_controls.h"

#include "features/tracking/history_place.h"
#include "features/tracking/history_store.h"

namespace qingsun {

std::string_view kindCaption(RankKind kind) { return kind == RankKind::Paid ? "直通车" : "综合"; }

std::optional<RankKind> kindFromCaption(std::string_view caption) {
    if (caption == "综合") return RankKind::Organic;
    if (caption == "直通车") return RankKind::Paid;
    return std::nullopt;
}

std::string_view statusCaption(RankStatus status) {
    switch (status) {
    case RankStatus::Ranked: return "已排名";
    case RankStatus::NotFound: return "未找到";
    case RankStatus::Unreachable: return "无法连接";
    case RankStatus::NotAResultPage: return "非结果页";
    }
    // Reached only for a value outside the four enumerators, in which case the caption is empty.
    return {};
}

std::optional<RankQuery> selectedTrackedItem(AppContext& context) {
    Controls& controls = context.controls;
    const int row = controls.listCurrentRow(kTrackedList);
    // Column 2 holds the kind caption; a row whose caption is not recognised is treated like no
    // selection.
    const std::optional<RankKind> kind = row < 0 ? std::nullopt : kindFromCaption(controls.listGetCell(kTrackedList, row, 2));
    if (!kind) {
        controls.showMessage("请先在跟踪列表中选择一个商品", kTrackingTitle);
        return std::nullopt;
    }
    // Columns 0 and 1 are keyword and item id, in the order fillTrackedList writes them.
    return RankQuery{controls.listGetCell(kTrackedList, row, 0), controls.listGetCell(kTrackedList, row, 1), *kind};
}

std::unique_ptr<HistoryStore> openHistory(AppContext& context) {
    HistoryStore::Opened opened = HistoryStore::open(historyFilePath(context.config));
    if (!opened.store) context.controls.showMessage(opened.error, kTrackingTitle, MessageIcon::Error);
    return std::move(opened.store);
}

std::optional<SelectedHistory> selectedItemHistory(AppContext& context) {
    std::optional<RankQuery> query = selectedTrackedItem(context);
    if (!query) return std::nullopt;
    const std::unique_ptr<HistoryStore> store = openHistory(context);
    if (!store) return std::nullopt;
    auto history = store->history(query->itemId, query->keyword);
    if (!history) {
        context.controls.showMessage(history.error, kTrackingTitle, MessageIcon::Error);
        return std::nullopt;
    }
    // The history is read by item and keyword, so checks of the other kind are dropped here; an
    // item tracked both as organic and paid keeps only the selected kind.
    std::erase_if(history.value, [&query](const RankCheck& check) { return check.query.kind != query->kind; });
    return SelectedHistory{std::move(*query), std::move(history.value)};
}

}  // namespace qingsun
