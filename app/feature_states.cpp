#include "app/program.h"
#include "features/analysis/weekly_chart.h"
#include "features/community/community_state.h"
#include "features/content/item_content_state.h"
#include "features/keywords/hot_tag_state.h"
#include "features/search/rank_search.h"
#include "features/tracking/tracked_run.h"
#include "features/tracking/tracking_state.h"

namespace qingsun {

void addFeatureStates(FeatureStates& states) {
    states.add<ItemContentState>();
    states.add<HotTagState>();
    states.add<CommunityState>();
    states.add<TrackingState>();
    // The search tab finds ranks, the tracking keeps them; neither sees the other.
    RankCheckLinks& links = states.add<RankCheckLinks>();
    links.find = checkItemRank;
    links.record = recordRankCheck;
    // The tracking tab fills and draws the weekly chart through what the chart's tab offers.
    WeeklyChartLink& weeklyChart = states.add<WeeklyChartLink>();
    weeklyChart.chosenWeeks = chosenChartWeeks;
    weeklyChart.fillAndDraw = fillAndDrawWeeklyChart;
}

}  // namespace qingsun
