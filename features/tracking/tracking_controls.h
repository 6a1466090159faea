#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "features/tracking/history_store.h"
#include "ui/context.h"
#include "ui/control_ref.h"
#include "ui/rank_check.h"

namespace qingsun {

inline constexpr int kTrackingTab = 12;
inline constexpr ControlRef kTrackedList = mainControl("超级列表框_跟踪");
inline constexpr ControlRef kHistoryChart = mainControl("跟踪曲线图");
inline constexpr std::string_view kTrackingTitle = "排名跟踪";

// The kind as the list and the combo box show it: "综合", "直通车".
std::string_view kindCaption(RankKind kind);
std::optional<RankKind> kindFromCaption(std::string_view caption);
// The status as the list shows it.
std::string_view statusCaption(RankStatus status);

// The tracked item of the list's current row and its checks of that kind, oldest first; nullopt
// after telling the user why (no row chosen, a history that cannot be read).
struct SelectedHistory {
    RankQuery query;
    std::vector<RankCheck> checks;
};
std::optional<RankQuery> selectedTrackedItem(AppContext& context);
// The history of the configuration; null after showing why it cannot be used.
std::unique_ptr<HistoryStore> openHistory(AppContext& context);
std::optional<SelectedHistory> selectedItemHistory(AppContext& context);

}  // namespace qingsun
