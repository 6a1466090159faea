// Tab 9: the shared video resources, read whole from the video database.

#include <array>

#include "features/community/community_messages.h"
#include "features/community/handlers.h"
#include "features/community/result_rows.h"

namespace qingsun {

namespace {

// Cell 0 is the zero-width ID column.
constexpr std::array<std::string_view, 6> kVideoCells = {"id", kRowNumber, "biaoti", "lianjie", "mima", "gxsj"};

}  // namespace

// The count of entries is shown nowhere but in the progress bar: tab 9 has no count label, and
// the image counter of tab 7 belongs to the item pictures.
void fetchVideoResources(AppContext& context) {
    Controls& controls = context.controls;
    const ControlRef list = mainControl("超级列表框2");
    const ControlRef progress = mainControl("进度条1");
    // Every entry is shown, so the whole table is read.
    TableRows rows = readRows(context, CommunityLogin::Video, Statement("SELECT * FROM sfst"));
    if (!rows.read) return;
    if (rows.count == 0) {
        controls.showMessage(community::kTableEmpty);
        return;
    }
    controls.listClear(list);
    controls.setProgressRange(progress, rows.count);
    controls.setProgressPosition(progress, 1);
    appendResultRows(controls, list, kVideoCells, rows.result, rows.count,
                     [&](int listed) { controls.setProgressPosition(progress, listed); });
}

}  // namespace qingsun
