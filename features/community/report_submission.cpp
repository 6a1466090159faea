#include "features/community/report_submission.h"

#include "features/community/community_messages.h"

namespace qingsun {

bool insertReport(AppContext& context, std::string_view table, std::span<const Assignment> assignments) {
    CommunityDb db = CommunityDb::open(context.config.database, CommunityLogin::Main);
    const bool stored = db.insertRow(table, assignments);
    context.controls.showMessage(stored ? community::kSubmitted : community::kSubmitFailed);
    return stored;
}

}  // namespace qingsun
