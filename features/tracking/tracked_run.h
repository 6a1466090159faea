#pragma once

#include <functional>
#include <string>

#include "ui/context.h"
#include "ui/rank_check.h"

namespace qingsun {

struct TrackedRun {
    int checks = 0;           // checks that ran to an end, whatever their status
    int unrecorded = 0;       // of those, the ones the history could not take
    std::string error;        // the tracked list could not be read; nothing ran
};

// Checks every tracked item once, one after another, with `pauseSeconds` between two requests
// (the window keeps painting, and a stopped worker ends in the pause); each check is recorded
// and then handed to `onCheck` with the reason it could not be recorded, if any. `progress`
// hears (done, total) before each check and at the end.
TrackedRun runTrackedChecks(AppContext& context, int pauseSeconds,
                            const std::function<void(const RankCheck& check, const std::string& recordError)>& onCheck,
                            const std::function<void(int done, int total)>& progress = {});

// Keeps one check in the history file of the configuration; the reason when it could not.
std::string recordRankCheck(AppContext& context, const RankCheck& check);

}  // namespace qingsun
