/*
 * Runs the stored list of tracked queries through the rank search connected in the context state
 * and records each result in the history file. The tracked list is read in an inner scope, which
 * closes the store before any request goes out. Each result then reopens the history through
 * recordRankCheck. A shared flag in the request hook applies the configured pause between
 * requests, counted across all items and their pages.
 */
#include "features/tracking/tracked_run.h"

#include "features/tracking/history_place.h"
#include <utility>

#include "features/tracking/history_store.h"

namespace qingsun {

// Opens the history anew for every record, so no handle stays open while searches wait; an empty
// string means the check was kept.
std::string recordRankCheck(AppContext& context, const RankCheck& check) {
    HistoryStore::Opened opened = HistoryStore::open(historyFilePath(context.config));
    if (!opened.store) return opened.error;
    return opened.store->record(check).error;
}

TrackedRun runTrackedChecks(AppContext& context, int pauseSeconds,
                            const std::function<void(const RankCheck&, const std::string&)>& onCheck,
                            const std::function<void(int, int)>& progress) {
    TrackedRun run;
    std::vector<RankQuery> queries;
    {
        HistoryStore::Opened opened = HistoryStore::open(historyFilePath(context.config));
        // The braces fill checks, unrecorded and error in that order, so the error lands in the
        // third field.
        if (!opened.store) return {0, 0, opened.error};
        // Checks that could not be kept would only cost the marketplace's patience.
        if (opened.store->readOnly()) return {0, 0, historyFilePath(context.config) + "：排名记录文件是只读的，检查结果无法保存，未作检查。"};
        auto listed = opened.store->listTracked();
        if (!listed) return {0, 0, listed.error};
        for (const TrackedSummary& item : listed.value) queries.push_back(item.query);
    }
    const RankCheckLinks& links = context.states.get<RankCheckLinks>();
    if (!links.find) return {0, 0, "rank search not connected"};
    // The pause comes before every request but the run's first, across items and their pages.
    bool first = true;
    // links.find calls this hook before each request. std::exchange clears the flag and returns
    // its old value, so the very first request skips the pause. Later requests wait pauseSeconds
    // times 1000 milliseconds, so 5 seconds becomes 5000.
    const auto beforeRequest = [&context, &first, pauseSeconds] {
        if (!std::exchange(first, false) && pauseSeconds > 0)
            return !context.controls.waitWithEvents(pauseSeconds * 1000);
        return false;
    };
    const int total = static_cast<int>(queries.size());
    for (int done = 0; done < total; ++done) {
        if (progress) progress(done, total);
        const std::optional<RankCheck> check = links.find(context, queries[done], beforeRequest);
        if (!check) break;  // stopped by the user
        const std::string recordError = recordRankCheck(context, *check);
        // checks counts every finished check, recorded or not; unrecorded is a subset of it.
        ++run.checks;
        if (!recordError.empty()) ++run.unrecorded;
        if (onCheck) onCheck(*check, recordError);
    }
    // Reports the checks actually done, so a stopped run ends below total, for example 3 of 10.
    if (progress) progress(run.checks, total);
    return run;
}

}  // namespace qingsun
