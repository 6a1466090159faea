#pragma once

#include <optional>
#include <string_view>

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

}  // namespace qingsun
