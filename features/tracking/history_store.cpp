#include "features/tracking/history_store.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>
#include <string_view>
#include <utility>

namespace qingsun {

namespace {

// Stamped into the file's header, so a SQLite file of some other program is told apart from ours.
constexpr int kApplicationId = 0x51534854;
constexpr int kBusyWaitMs = 10'000;

// Each step brings the layout from the version before it to its own; a released step never
// changes, new ones are only ever added at the end.
constexpr std::string_view kMigrations[] = {
    // 1: the first release.
    "CREATE TABLE tracked ("
    " keyword TEXT NOT NULL, item_id TEXT NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('organic', 'paid')),"
    " added_at INTEGER NOT NULL, PRIMARY KEY (keyword, item_id, kind));"
    "CREATE TABLE checks ("
    " id INTEGER PRIMARY KEY, checked_at INTEGER NOT NULL, keyword TEXT NOT NULL, item_id TEXT NOT NULL,"
    " kind TEXT NOT NULL, pages_searched INTEGER NOT NULL, status TEXT NOT NULL,"
    " page INTEGER NOT NULL DEFAULT 0, place INTEGER NOT NULL DEFAULT 0, overall_rank INTEGER NOT NULL DEFAULT 0,"
    " reason TEXT NOT NULL DEFAULT '');",
    // 2: the list and one item's history read the checks of one item: its latest check by time,
    // its best by rank. Without these, 100,000 checks meant a scan, then a sort, per tracked item.
    "CREATE INDEX checks_by_item ON checks (item_id, keyword, kind, checked_at);"
    "CREATE INDEX checks_by_rank ON checks (item_id, keyword, kind, status, overall_rank, checked_at);",
    // 3: an item found after a page that could not be read has a page and a place but no overall
    // rank, so the rank may be NULL (as it now is for every check that found no rank), and the
    // check says how many earlier pages were missing. SQLite cannot loosen a NOT NULL in place.
    "CREATE TABLE checks_new ("
    " id INTEGER PRIMARY KEY, checked_at INTEGER NOT NULL, keyword TEXT NOT NULL, item_id TEXT NOT NULL,"
    " kind TEXT NOT NULL, pages_searched INTEGER NOT NULL, status TEXT NOT NULL,"
    " page INTEGER NOT NULL DEFAULT 0, place INTEGER NOT NULL DEFAULT 0, overall_rank INTEGER,"
    " reason TEXT NOT NULL DEFAULT '', pages_missing INTEGER NOT NULL DEFAULT 0);"
    "INSERT INTO checks_new (id, checked_at, keyword, item_id, kind, pages_searched, status, page, place,"
    " overall_rank, reason)"
    " SELECT id, checked_at, keyword, item_id, kind, pages_searched, status, page, place,"
    " CASE WHEN status = 'ranked' THEN overall_rank END, reason FROM checks;"
    "DROP TABLE checks;"
    "ALTER TABLE checks_new RENAME TO checks;"
    "CREATE INDEX checks_by_item ON checks (item_id, keyword, kind, checked_at);"
    "CREATE INDEX checks_by_rank ON checks (item_id, keyword, kind, status, overall_rank, checked_at);",
};
static_assert(std::size(kMigrations) == kHistorySchemaVersion);

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) {
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK)
            statement_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return statement_ != nullptr; }
    // A statement that did not prepare binds nothing and steps to an error, which the caller reports.
    Statement& bind(int index, std::string_view text) {
        if (statement_) sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, long long number) {
        if (statement_) sqlite3_bind_int64(statement_, index, number);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
    // Ready to run again with new values.
    void reset() {
        if (!statement_) return;
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Statement& bindNull(int index) {
        if (statement_) sqlite3_bind_null(statement_, index);
        return *this;
    }
    long long number(int column) { return sqlite3_column_int64(statement_, column); }
    std::optional<int> optionalNumber(int column) {
        if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
        return static_cast<int>(sqlite3_column_int64(statement_, column));
    }
    std::string text(int column) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

std::string problem(sqlite3* db, const std::string& path, std::string_view doing) {
    return path + "：" + std::string(doing) + "失败（" + historyFaultText(db) + "）";
}

std::string damaged(sqlite3* db, const std::string& path, const std::string& fault) {
    if (fault.empty() && !historyLooksDamaged(db)) return path + "：无法读取排名记录文件（" + historyFaultText(db) + "）";
    return path + "：不是排名记录文件，或文件已损坏（" + (fault.empty() ? sqlite3_errmsg(db) : fault) +
           "）。文件保持原样，未作改动。";
}

bool onReadOnlyMedium(const std::string& path) {
    struct statvfs medium {};
    return ::statvfs(path.c_str(), &medium) == 0 && (medium.f_flag & ST_RDONLY) != 0;
}

// A read-only connection by URI, so that reading never needs to write; on a read-only medium
// nobody can change the file under us, which lets SQLite read it without its shared-memory file.
std::string readOnlyUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + (onReadOnlyMedium(path) ? "?mode=ro&immutable=1" : "?mode=ro");
}

bool execute(sqlite3* db, std::string_view sql) {
    return sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<long long> singleNumber(sqlite3* db, std::string_view sql) {
    Statement statement(db, sql);
    if (statement.step() != SQLITE_ROW) return std::nullopt;
    return statement.number(0);
}

constexpr std::string_view kCheckColumns =
    "checked_at, keyword, item_id, kind, pages_searched, status, page, place, overall_rank, reason, pages_missing";

// A row of kCheckColumns, starting at `first`.
RankCheck checkFrom(Statement& row, int first) {
    RankCheck check;
    check.checkedAt = row.number(first);
    check.query.keyword = row.text(first + 1);
    check.query.itemId = row.text(first + 2);
    check.query.kind = rankKindFromName(row.text(first + 3)).value_or(RankKind::Organic);
    check.pagesSearched = static_cast<int>(row.number(first + 4));
    check.status = rankStatusFromName(row.text(first + 5)).value_or(RankStatus::NotFound);
    check.page = static_cast<int>(row.number(first + 6));
    check.place = static_cast<int>(row.number(first + 7));
    check.overallRank = row.optionalNumber(first + 8);
    check.reason = row.text(first + 9);
    check.pagesMissing = static_cast<int>(row.number(first + 10));
    return check;
}

// Brings the layout up to `target` in one transaction that holds the write lock, so two programs
// opening an old file at once migrate it once.
std::string migrate(sqlite3* db, const std::string& path, int target) {
    if (!execute(db, "BEGIN IMMEDIATE")) return problem(db, path, "升级记录文件");
    const std::optional<long long> version = singleNumber(db, "PRAGMA user_version");
    bool ok = version.has_value();
    for (long long step = version.value_or(0); ok && step < target; ++step) ok = execute(db, kMigrations[step]);
    if (ok && version && *version < target) {
        ok = execute(db, "PRAGMA application_id = " + std::to_string(kApplicationId)) &&
             execute(db, "PRAGMA user_version = " + std::to_string(target));
    }
    if (ok && execute(db, "COMMIT")) return {};
    const std::string error = problem(db, path, "升级记录文件");
    execute(db, "ROLLBACK");
    return error;
}

}  // namespace

HistoryStore::HistoryStore(sqlite3* db, std::string path, bool readOnly)
    : db_(db), path_(std::move(path)), readOnly_(readOnly), integrity_(path_) {}

HistoryStore::~HistoryStore() {
    sqlite3_close_v2(db_);
    if (wrote_) integrity_.noteWholeAfterOwnWrites();
}

std::string HistoryStore::refuseWrite(std::string_view doing) const {
    if (!readOnly_) return {};
    return path_ + "：" + std::string(doing) + "失败（文件或其所在的介质是只读的，排名记录只能查看）";
}

HistoryStore::Opened HistoryStore::open(const std::string& path) { return openUpTo(path, kHistorySchemaVersion); }

HistoryStore::Opened HistoryStore::openAtVersion(const std::string& path, int version) {
    return openUpTo(path, std::clamp(version, 1, kHistorySchemaVersion));
}

HistoryStore::Opened HistoryStore::openUpTo(const std::string& path, int target) {
    if (path.empty()) return {nullptr, "没有排名记录文件的位置（history.path）"};
    std::error_code error;
    const std::filesystem::path file(path);
    if (std::filesystem::exists(file, error) && !std::filesystem::is_regular_file(file, error))
        return {nullptr, path + "：不是普通文件，排名记录无法使用"};
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);

    // A file that exists but may not be written is still read: listing and history need no writes.
    const bool exists = std::filesystem::exists(file, error);
    const bool readOnly = exists && ::access(path.c_str(), W_OK) != 0;
    if (const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
        !exists && ::access(folder.c_str(), W_OK) != 0) {
        const bool medium = errno == EROFS;
        return {nullptr, path + "：无法新建排名记录文件（" + (medium ? "所在的介质是只读的" : std::string("文件夹不可写：") + std::strerror(errno)) + "）"};
    }
    sqlite3* db = nullptr;
    const int common = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX;
    const int opened = readOnly ? sqlite3_open_v2(readOnlyUri(path).c_str(), &db, common | SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                                : sqlite3_open_v2(path.c_str(), &db, common | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        std::string message = path + "：无法打开排名记录文件（" + (db ? historyFaultText(db) : "out of memory") + "）";
        sqlite3_close_v2(db);
        return {nullptr, message};
    }
    std::unique_ptr<HistoryStore> store(new HistoryStore(db, path, readOnly));
    sqlite3_busy_timeout(db, kBusyWaitMs);
    sqlite3_extended_result_codes(db, 1);

    // Everything is read before anything is written: a file that is not ours, or is damaged
    // anywhere, stays byte for byte.
    const std::optional<long long> application = singleNumber(db, "PRAGMA application_id");
    const std::optional<long long> version = singleNumber(db, "PRAGMA user_version");
    const std::optional<long long> objects = singleNumber(db, "SELECT count(*) FROM sqlite_master");
    if (!application || !version || !objects) return {nullptr, damaged(db, path, {})};
    const bool fresh = *application == 0 && *version == 0 && *objects == 0;
    if (!fresh && *application != kApplicationId)
        return {nullptr, path + "：不是排名记录文件。文件保持原样，未作改动；请在配置中用 history.path 另选位置。"};
    if (*version > kHistorySchemaVersion)
        return {nullptr, path + "：排名记录由更新的版本写入（格式 " + std::to_string(*version) + "），本程序无法使用。"};
    // A page damaged past the first few is only found by reading them all.
    if (std::string fault = store->integrity_.check(db); !fault.empty()) return {nullptr, damaged(db, path, fault)};

    if (readOnly) {
        if (*version < target)
            return {nullptr, path + "：排名记录文件是只读的，而它的格式（" + std::to_string(*version) + "）须先升级才能使用。"};
        return {std::move(store), {}};
    }
    if (Statement wal(db, "PRAGMA journal_mode = WAL"); wal.step() != SQLITE_ROW)
        return {nullptr, problem(db, path, "打开记录文件")};
    // Each check is one row; losing the last few to a power cut is better than a slow window.
    execute(db, "PRAGMA synchronous = NORMAL");
    // Only an older (or new) file takes the write lock to be brought up to date.
    if (*version < target) {
        if (std::string failed = migrate(db, path, target); !failed.empty()) return {nullptr, failed};
        store->wrote_ = true;
    }
    return {std::move(store), {}};
}

int HistoryStore::schemaVersion() { return static_cast<int>(singleNumber(db_, "PRAGMA user_version").value_or(-1)); }

HistoryAnswer<bool> HistoryStore::addTracked(const RankQuery& query, long long now) {
    if (std::string refused = refuseWrite("添加跟踪"); !refused.empty()) return {false, refused};
    Statement insert(db_, "INSERT OR IGNORE INTO tracked (keyword, item_id, kind, added_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, query.keyword).bind(2, query.itemId).bind(3, rankKindName(query.kind)).bind(4, now);
    if (insert.step() != SQLITE_DONE) return {false, problem(db_, path_, "添加跟踪")};
    wrote_ = true;
    return {sqlite3_changes(db_) > 0, {}};
}

HistoryAnswer<int> HistoryStore::removeTracked(const std::string& keyword, const std::string& itemId,
                                               std::optional<RankKind> kind) {
    if (std::string refused = refuseWrite("取消跟踪"); !refused.empty()) return {0, refused};
    Statement remove(db_, kind ? "DELETE FROM tracked WHERE keyword = ? AND item_id = ? AND kind = ?"
                               : "DELETE FROM tracked WHERE keyword = ? AND item_id = ?");
    remove.bind(1, keyword).bind(2, itemId);
    if (kind) remove.bind(3, rankKindName(*kind));
    if (remove.step() != SQLITE_DONE) return {0, problem(db_, path_, "取消跟踪")};
    wrote_ = true;
    return {sqlite3_changes(db_), {}};
}

HistoryAnswer<std::vector<TrackedSummary>> HistoryStore::listTracked() {
    HistoryAnswer<std::vector<TrackedSummary>> answer;
    // One read transaction, so the list is one moment of a history another program writes to.
    if (!execute(db_, "BEGIN")) return {{}, problem(db_, path_, "读取跟踪列表")};
    Statement items(db_, "SELECT keyword, item_id, kind, added_at FROM tracked ORDER BY rowid");
    const std::string pick = "SELECT " + std::string(kCheckColumns) +
                             " FROM checks WHERE item_id = ?1 AND keyword = ?2 AND kind = ?3";
    Statement latest(db_, pick + " ORDER BY checked_at DESC, id DESC LIMIT 1");
    // A rank counted past a missing page is no rank: only checks with an overall rank compete.
    Statement best(db_, pick + " AND status = 'ranked' AND overall_rank IS NOT NULL"
                               " ORDER BY overall_rank, checked_at, id LIMIT 1");
    int result = SQLITE_ROW;
    while ((result = items.step()) == SQLITE_ROW) {
        TrackedSummary summary;
        summary.query = {items.text(0), items.text(1), rankKindFromName(items.text(2)).value_or(RankKind::Organic)};
        summary.addedAt = items.number(3);
        for (auto [statement, target] : {std::pair{&latest, &summary.latest}, std::pair{&best, &summary.best}}) {
            statement->bind(1, summary.query.itemId).bind(2, summary.query.keyword).bind(3, rankKindName(summary.query.kind));
            if (statement->step() == SQLITE_ROW) *target = checkFrom(*statement, 0);
            statement->reset();
        }
        answer.value.push_back(std::move(summary));
    }
    if (result != SQLITE_DONE) answer = {{}, problem(db_, path_, "读取跟踪列表")};
    execute(db_, "COMMIT");
    return answer;
}

HistoryAnswer<bool> HistoryStore::record(const RankCheck& check) {
    if (std::string refused = refuseWrite("保存排名记录"); !refused.empty()) return {false, refused};
    Statement insert(db_, "INSERT INTO checks (" + std::string(kCheckColumns) + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, check.checkedAt).bind(2, check.query.keyword).bind(3, check.query.itemId);
    insert.bind(4, rankKindName(check.query.kind)).bind(5, check.pagesSearched).bind(6, rankStatusName(check.status));
    // Only a ranked check has an overall rank, and only when every earlier page was read.
    insert.bind(7, check.page).bind(8, check.place).bind(10, check.reason);
    if (check.status == RankStatus::Ranked && check.overallRank) insert.bind(9, static_cast<long long>(*check.overallRank));
    else insert.bindNull(9);
    insert.bind(11, static_cast<long long>(check.pagesMissing));
    if (insert.step() != SQLITE_DONE) return {false, problem(db_, path_, "保存排名记录")};
    wrote_ = true;
    return {true, {}};
}

HistoryAnswer<std::vector<RankCheck>> HistoryStore::history(const std::string& itemId,
                                                            const std::optional<std::string>& keyword) {
    std::string sql = "SELECT " + std::string(kCheckColumns) + " FROM checks WHERE item_id = ?";
    if (keyword) sql += " AND keyword = ?";
    Statement rows(db_, sql + " ORDER BY checked_at, id");
    rows.bind(1, itemId);
    if (keyword) rows.bind(2, *keyword);
    HistoryAnswer<std::vector<RankCheck>> answer;
    int result = SQLITE_ROW;
    while ((result = rows.step()) == SQLITE_ROW) answer.value.push_back(checkFrom(rows, 0));
    if (result != SQLITE_DONE) return {{}, problem(db_, path_, "读取排名记录")};
    return answer;
}

}  // namespace qingsun
