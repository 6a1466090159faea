#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/tracking/history_check.h"
#include "ui/rank_check.h"

struct sqlite3;

namespace qingsun {

// The newest layout of the history file; migrations bring any older file up to it.
inline constexpr int kHistorySchemaVersion = 3;

// One tracked item with its latest check and its best-ever ranked check, when there are any.
struct TrackedSummary {
    RankQuery query;
    long long addedAt = 0;
    std::optional<RankCheck> latest;
    std::optional<RankCheck> best;  // the lowest overall rank; of equal ones the first; never one without
};

template <typename Value>
struct HistoryAnswer {
    Value value{};
    std::string error;  // why the history could not be read or written; empty on success
    explicit operator bool() const { return error.empty(); }
};

// The history of rank checks in one SQLite file. Several connections (the window, a scheduled
// run) may write at once: the file is in WAL mode and a writer waits for a busy lock. A file that
// is not a history store, or a damaged one, is never written to: opening it fails and says so.
// A file this program may not write (a read-only medium, no write permission) is opened for
// reading only, and every write answers that it is read-only.
class HistoryStore {
public:
    struct Opened {
        std::unique_ptr<HistoryStore> store;
        std::string error;
    };
    // Opens the file, creating it (and its folder) when it is missing, and migrates an older layout.
    static Opened open(const std::string& path);
    // Only the first `version` steps of the layout: how files of earlier releases looked.
    static Opened openAtVersion(const std::string& path, int version);

    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // False as the value when the item was tracked already.
    HistoryAnswer<bool> addTracked(const RankQuery& query, long long now);
    // The number of tracked entries removed: with no kind, both kinds of the keyword and item.
    HistoryAnswer<int> removeTracked(const std::string& keyword, const std::string& itemId, std::optional<RankKind> kind);
    HistoryAnswer<std::vector<TrackedSummary>> listTracked();
    HistoryAnswer<bool> record(const RankCheck& check);
    // Every check of the item, oldest first; only those of one keyword when it is given.
    HistoryAnswer<std::vector<RankCheck>> history(const std::string& itemId, const std::optional<std::string>& keyword);
    int schemaVersion();
    bool readOnly() const { return readOnly_; }

private:
    HistoryStore(sqlite3* db, std::string path, bool readOnly);
    static Opened openUpTo(const std::string& path, int version);
    // Empty when a write may go ahead, otherwise why it may not.
    std::string refuseWrite(std::string_view doing) const;

    sqlite3* db_;
    std::string path_;
    bool readOnly_;
    bool wrote_ = false;
    HistoryIntegrity integrity_;
};

}  // namespace qingsun
