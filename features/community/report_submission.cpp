#include "features/community/report_submission.h"

#include <chrono>

#include "features/community/community_messages.h"
#include "features/community/community_state.h"
#include "features/community/db_problem.h"
#include "features/community/public_ip.h"

namespace qingsun {

std::optional<std::string> submitterAddress(AppContext& context) {
    Controls& controls = context.controls;
    // The page is asked on the interface thread: it waits through the window's one wait, which
    // keeps the window painting and ends at Esc or when the window closes.
    RequestEnvironment network = context.network;
    network.whileWaiting = nullptr;
    network.cancelled = [&controls] { return !controls.waitBriefly(std::chrono::milliseconds(0)); };
    const PublicIpLookup address = lookupPublicIp(context.config, network);
    if (address.answered) {
        // The report still goes, with what could be kept; the user learns that it was cut.
        if (!address.cut.empty()) controls.showMessage(address.cut, std::nullopt, MessageIcon::Warning);
        return address.text;
    }
    const std::string text = controls.stopRequested()
                                 ? std::string(community::kAddressStopped)
                                 : std::string(community::kAddressSilent) + "（" + context.config.hosts.ipLookup +
                                       (address.failure.empty() ? "" : "：" + address.failure) + "）";
    controls.showMessage(text + std::string(community::kNotSubmitted), std::nullopt, MessageIcon::Warning);
    return std::nullopt;
}

namespace {

using UnsureReport = CommunityState::UnsureReport;

// Filled in by the program, not typed: a report sent again differs in them and is the same.
bool filledByProgram(std::string_view column) { return column == "tjsj" || column == "ip"; }

bool sameReport(const UnsureReport& earlier, std::string_view table, std::span<const Assignment> assignments) {
    if (earlier.table != table) return false;
    std::vector<std::pair<std::string_view, std::string_view>> before, now;
    for (const auto& [column, value] : earlier.values)
        if (!filledByProgram(column)) before.emplace_back(column, value);
    for (const Assignment& one : assignments)
        if (!filledByProgram(one.column)) now.emplace_back(one.column, one.value);
    return before == now;
}

// Whether the row of the earlier attempt is in the table; the table is shared, so it is found
// by every value it was sent with, its time included. Nothing when the server could not say.
std::optional<bool> storedBefore(CommunityDb& db, const UnsureReport& earlier) {
    Statement query("select id from ");
    query.text(earlier.table).text(" where ");
    bool first = true;
    for (const auto& [column, value] : earlier.values) {
        query.text(first ? "" : " and ").text(column).text("='").value(value).text("'");
        first = false;
    }
    query.text(" limit 1");
    if (!db.execute(query)) return std::nullopt;
    CommunityResult rows = db.storeResult();
    if (db.problem() != DbProblem::None) return std::nullopt;
    return rows.rowCount() > 0;
}

}  // namespace

bool insertReport(AppContext& context, std::string_view table, std::span<const Assignment> assignments) {
    std::optional<UnsureReport>& unsure = context.states.get<CommunityState>().unsureReport;
    CommunityDb db = openCommunityDb(context, CommunityLogin::Main);
    const bool opened = db.isOpen();
    if (opened && unsure && sameReport(*unsure, table, assignments)) {
        const std::optional<bool> found = storedBefore(db, *unsure);
        if (!found) {
            tellDbProblem(context.controls, db, DbAction::Read);
            return false;
        }
        if (*found) {
            unsure.reset();
            context.controls.showMessage(community::kStoredBefore);
            return true;
        }
    }
    if (!db.insertRow(table, assignments)) {
        const DbProblem problem = db.problem();
        if (opened && (problem == DbProblem::NoAnswer || problem == DbProblem::Stopped)) {
            UnsureReport sent{std::string(table), {}};
            for (const Assignment& one : assignments) sent.values.emplace_back(one.column, one.value);
            unsure = std::move(sent);
        }
        tellDbProblem(context.controls, db, opened ? DbAction::WriteSent : DbAction::WriteNotSent);
        return false;
    }
    // Whatever the earlier attempt did, this report is stored now.
    if (unsure && sameReport(*unsure, table, assignments)) unsure.reset();
    context.controls.showMessage(community::kSubmitted);
    return true;
}

std::string withWindowsLineEnds(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' || text[at] == '\n') {
            lines += "\r\n";
            if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        } else {
            lines += text[at];
        }
    }
    return lines;
}

}  // namespace qingsun
