#include "features/community/report_submission.h"

#include <chrono>

#include "features/community/community_messages.h"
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
    if (address.answered) return address.text;
    const std::string text = controls.stopRequested()
                                 ? std::string(community::kAddressStopped)
                                 : std::string(community::kAddressSilent) + "（" + context.config.hosts.ipLookup +
                                       (address.failure.empty() ? "" : "：" + address.failure) + "）";
    controls.showMessage(text + std::string(community::kNotSubmitted), std::nullopt, MessageIcon::Warning);
    return std::nullopt;
}

bool insertReport(AppContext& context, std::string_view table, std::span<const Assignment> assignments) {
    CommunityDb db = openCommunityDb(context, CommunityLogin::Main);
    const bool opened = db.isOpen();
    if (!db.insertRow(table, assignments)) {
        tellDbProblem(context.controls, db, opened ? DbAction::WriteSent : DbAction::WriteNotSent);
        return false;
    }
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
