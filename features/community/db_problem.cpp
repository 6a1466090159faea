/*
 * Opens community connections that keep the window responsive, warns when a login has no server
 * configured, and turns a connection's last problem into one warning. openCommunityDb hands the
 * connection a wait hook that the connection calls between socket slices. tellIfNotConfigured
 * checks the same keys that CommunityDb::open fails on, so a caller can stop before any network
 * step. tellDbProblem reads problem() and lastError() after a failed operation, and the DbAction
 * picks wording for writes by whether the statement went out.
 */
#include "features/community/db_problem.h"

#include <chrono>
#include <string>

#include "features/community/community_messages.h"

namespace qingsun {

CommunityDb openCommunityDb(AppContext& context, CommunityLogin login) {
    Controls& controls = context.controls;
    // The zero-length wait's result decides whether the connection keeps waiting; false makes the
    // step fail as Stopped.
    return CommunityDb::open(context.config.database, login,
                             [&controls] { return controls.waitBriefly(std::chrono::milliseconds(0)); });
}

bool tellIfNotConfigured(AppContext& context, CommunityLogin login) {
    const std::string_view missing = missingDatabaseSetting(context.config.database, login);
    // An empty key means the host and this login's user are both set.
    if (missing.empty()) return false;
    context.controls.showMessage(std::string(community::kNotConfigured) + "（" + std::string(missing) + "）",
                                 std::nullopt, MessageIcon::Warning);
    return true;
}

void tellDbProblem(Controls& controls, const CommunityDb& db, DbAction action) {
    std::string text;
    switch (db.problem()) {
    // Nothing failed, so no message is shown.
    case DbProblem::None:
        return;
    case DbProblem::NotConfigured:
        text = std::string(community::kNotConfigured) + "（" + db.lastError() + "）";
        break;
    case DbProblem::Unreachable:
        text = std::string(community::kUnreachable) + db.lastError();
        break;
    case DbProblem::Failed:
        text = action == DbAction::Read ? std::string(community::kReadFailed) + db.lastError()
                                        : std::string(community::kSubmitFailed) + "：" + db.lastError();
        break;
    case DbProblem::NoAnswer:
        // A read without an answer reads as a failure; for a write, the text adds that it may have
        // been stored.
        text = action == DbAction::Read ? std::string(community::kReadFailed) + db.lastError()
                                        : std::string(community::kNoAnswer) + db.lastError() +
                                              std::string(community::kMaybeSubmitted);
        break;
    case DbProblem::Stopped:
        text = community::kStopped;
        // A statement that went out may have been stored before the user gave up on the answer.
        if (action == DbAction::WriteNotSent) text += community::kNotSubmitted;
        if (action == DbAction::WriteSent) text += community::kMaybeSubmitted;
        break;
    }
    controls.showMessage(text, std::nullopt, MessageIcon::Warning);
}

}  // namespace qingsun
