#include "app/program.h"
#include "features/community/community_state.h"
#include "features/content/item_content_state.h"
#include "features/keywords/hot_tag_state.h"

namespace qingsun {

void addFeatureStates(FeatureStates& states) {
    states.add<ItemContentState>();
    states.add<HotTagState>();
    states.add<CommunityState>();
}

}  // namespace qingsun
