// The history with 100,000 recorded checks: what `track list` does (every tracked item with its
// latest and best check, as a table) and one item's history, each against a bare sqlite3 query
// that reads the same rows in the same run.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/headless/table_format.h"
#include "features/tracking/history_store.h"
#include "features/tracking/history_tables.h"

namespace qingsun {
namespace {

constexpr int kItems = 50;
constexpr int kChecks = 100'000;
constexpr const char* kItem = "600000000117";

std::string itemId(int item) { return std::to_string(600000000100LL + item); }

// One history file for every benchmark: 50 tracked items, 2,000 checks each, a quarter of them
// not ranked.
const std::string& historyFile() {
    static const std::string path = [] {
        const auto folder = std::filesystem::temp_directory_path() / "qingsun-history-bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "history.sqlite").string();
        auto store = HistoryStore::open(file).store;
        for (int item = 0; item < kItems; ++item) store->addTracked({"连衣裙", itemId(item), RankKind::Organic}, 1);
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO checks (checked_at, keyword, item_id, kind, pages_searched, status, page, place, "
                           "overall_rank, reason) VALUES (?, '连衣裙', ?, 'organic', 10, ?, ?, ?, ?, '')",
                           -1, &insert, nullptr);
        for (int n = 0; n < kChecks; ++n) {
            const int item = n % kItems;
            const bool ranked = n % 4 != 0;
            const int rank = 1 + (n * 7919) % 200;
            const std::string id = itemId(item);
            sqlite3_bind_int64(insert, 1, 1'700'000'000LL + n * 60);
            sqlite3_bind_text(insert, 2, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, ranked ? "ranked" : "not_found", -1, SQLITE_STATIC);
            sqlite3_bind_int(insert, 4, ranked ? (rank + 19) / 20 : 0);
            sqlite3_bind_int(insert, 5, ranked ? (rank - 1) % 20 + 1 : 0);
            sqlite3_bind_int(insert, 6, ranked ? rank : 0);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return file;
    }();
    return path;
}

// Reads every row of a statement, touching each column, as a client that prints them would.
std::size_t readAll(sqlite3* db, const char* sql, const std::string& bound = {}) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (!bound.empty()) sqlite3_bind_text(statement, 1, bound.c_str(), -1, SQLITE_TRANSIENT);
    std::size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        for (int column = 0; column < sqlite3_column_count(statement); ++column) bytes += sqlite3_column_bytes(statement, column);
    sqlite3_finalize(statement);
    return bytes;
}

void TrackList(benchmark::State& state) {
    const std::string& file = historyFile();
    for (auto _ : state) {
        auto store = HistoryStore::open(file).store;
        auto listed = store->listTracked();
        const SheetTable table = trackedTable(listed.value);
        benchmark::DoNotOptimize(formatTable(table.titles, table.rows, TableFormat::Tsv));
    }
}

// The first list after anything wrote to the file: every page is read once more to find damage.
// Later lists of an unchanged file (TrackList) skip that.
void TrackListAfterAChange(benchmark::State& state) {
    const std::string& file = historyFile();
    for (auto _ : state) {
        state.PauseTiming();
        ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0);
        state.ResumeTiming();
        auto store = HistoryStore::open(file).store;
        auto listed = store->listTracked();
        const SheetTable table = trackedTable(listed.value);
        benchmark::DoNotOptimize(formatTable(table.titles, table.rows, TableFormat::Tsv));
    }
}

// The same rows straight from sqlite3: per tracked item its latest and its best check.
void BareListQuery(benchmark::State& state) {
    const std::string& file = historyFile();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        benchmark::DoNotOptimize(readAll(
            db,
            "SELECT t.keyword, t.item_id, t.kind,"
            " (SELECT overall_rank FROM checks c WHERE c.item_id = t.item_id AND c.keyword = t.keyword AND c.kind = t.kind"
            "  ORDER BY checked_at DESC, id DESC LIMIT 1),"
            " (SELECT overall_rank FROM checks c WHERE c.item_id = t.item_id AND c.keyword = t.keyword AND c.kind = t.kind"
            "  AND status = 'ranked' ORDER BY overall_rank, checked_at, id LIMIT 1)"
            " FROM tracked t ORDER BY t.rowid"));
        sqlite3_close(db);
    }
}

void ItemHistory(benchmark::State& state) {
    const std::string& file = historyFile();
    for (auto _ : state) {
        auto store = HistoryStore::open(file).store;
        auto checks = store->history(kItem, std::nullopt);
        const SheetTable table = historyTable(checks.value);
        benchmark::DoNotOptimize(formatTable(table.titles, table.rows, TableFormat::Tsv));
    }
}

void BareHistoryQuery(benchmark::State& state) {
    const std::string& file = historyFile();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        benchmark::DoNotOptimize(readAll(db,
                                         "SELECT checked_at, keyword, item_id, kind, pages_searched, status, page, place,"
                                         " overall_rank, reason FROM checks WHERE item_id = ? ORDER BY checked_at, id",
                                         kItem));
        sqlite3_close(db);
    }
}

BENCHMARK(TrackList)->Unit(benchmark::kMillisecond);
BENCHMARK(TrackListAfterAChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BareListQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(ItemHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BareHistoryQuery)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qingsun
