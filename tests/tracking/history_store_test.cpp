// The history file on its own: what a check keeps, the best-ever rank, two writers at once, files
// that are not ours or are damaged, files of earlier releases brought up to date, a rank after a
// missing page, and a history on a read-only medium or a full disk.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "features/tracking/history_store.h"
#include "tests/support/controls_contract.h"
#include "tests/support/file_bytes.h"
#include "tests/support/own_medium.h"

namespace qingsun::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Builds a check for one fixed query, placed as if 20 results filled a page. Rank 25 gives page 2
// ((25+19)/20), place 5 ((24 % 20) + 1) and 2 pages searched. Any other status claims 10 pages
// searched and leaves page, place and overall rank as RankCheck sets them.
RankCheck check(long long at, RankStatus status, int rank = 0, std::string reason = {}) {
    RankCheck made;
    made.checkedAt = at;
    made.query = {"连衣裙", "600000000205", RankKind::Organic};
    made.pagesSearched = status == RankStatus::Ranked ? (rank + 19) / 20 : 10;
    made.status = status;
    if (status == RankStatus::Ranked) {
        made.page = (rank + 19) / 20;
        made.place = (rank - 1) % 20 + 1;
        made.overallRank = rank;
    }
    made.reason = std::move(reason);
    return made;
}

// A history of enough checks to fill 30 pages, opened (and found whole) once, then one page
// overwritten by something else. `beforeDamage` runs just before the bytes change.
void damagePage(const std::string& file, int page, const std::function<void()>& beforeDamage = {}) {
    {
        // The store lives only inside this block, so it is closed before the file is reopened and
        // overwritten.
        auto store = HistoryStore::open(file).store;
        ASSERT_TRUE(store);
        // 1500 checks, each with its own item id and a reason, grow the file past 30 pages of 4096
        // bytes, which the size check below requires.
        for (int i = 0; i < 1500; ++i) {
            RankCheck one = check(i, RankStatus::Unreachable, 0, "712 服务器未响应!");
            one.query.itemId = std::to_string(600000000000LL + i);
            ASSERT_TRUE(store->record(one));
        }
    }
    // Reopening proves the file is whole, so any later refusal comes from the overwrite alone.
    ASSERT_TRUE(HistoryStore::open(file).store) << "whole before the damage";
    ASSERT_GT(std::filesystem::file_size(file), 30u * 4096);
    // Runs after that reopen, so anything it records describes the file as last found whole.
    if (beforeDamage) beforeDamage();
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    // Pages are counted from 1 at 4096 bytes each, so page 21 starts at byte 81920. Opening with
    // both in and out overwrites in place instead of truncating the rest of the file.
    out.seekp(static_cast<std::streamoff>(page - 1) * 4096);
    out << std::string(4096, '\xA5');
}

class HistoryStoreTest : public ::testing::Test {
protected:
    // Each test gets its file in a freshly made folder of its own.
    std::string path = makeTemporaryFolder("history") + "/history.sqlite";

    // Any open error fails the test, but the store is still returned, null in that case, for the
    // caller's ASSERT.
    std::unique_ptr<HistoryStore> open() {
        HistoryStore::Opened opened = HistoryStore::open(path);
        EXPECT_THAT(opened.error, IsEmpty());
        return std::move(opened.store);
    }
};

TEST_F(HistoryStoreTest, EveryStatusComesBackAsItWasKept) {
    const RankCheck kept[] = {
        check(100, RankStatus::Ranked, 25),
        check(200, RankStatus::NotFound),
        check(300, RankStatus::Unreachable, 0, "712 服务器未响应!"),
        check(400, RankStatus::NotAResultPage, 0, "返回的不是搜索结果页"),
    };
    auto store = open();
    ASSERT_TRUE(store);
    // Checks are recorded in this order, which is also rising checkedAt, and history is expected
    // to return them index for index.
    for (const RankCheck& one : kept) EXPECT_TRUE(store->record(one));
    // The second argument narrows the history by keyword and nullopt leaves it open; a keyword
    // never recorded, as below, gives an empty list.
    const auto history = store->history("600000000205", std::nullopt);
    ASSERT_TRUE(history) << history.error;
    ASSERT_EQ(history.value.size(), std::size(kept));
    for (std::size_t i = 0; i < std::size(kept); ++i) {
        const RankCheck& read = history.value[i];
        EXPECT_EQ(read.checkedAt, kept[i].checkedAt);
        EXPECT_EQ(read.query, kept[i].query);
        EXPECT_EQ(read.status, kept[i].status);
        EXPECT_EQ(read.pagesSearched, kept[i].pagesSearched);
        EXPECT_EQ(read.overallRank, kept[i].overallRank);
        EXPECT_EQ(read.page, kept[i].page);
        EXPECT_EQ(read.place, kept[i].place);
        EXPECT_EQ(read.reason, kept[i].reason);
    }
    EXPECT_THAT(store->history("600000000205", std::string("手机壳")).value, IsEmpty());
}

TEST_F(HistoryStoreTest, BestRankIsTheLowestEverAndLatestIsTheLastCheck) {
    auto store = open();
    ASSERT_TRUE(store);
    const RankQuery query{"连衣裙", "600000000205", RankKind::Organic};
    // value tells whether the query was new: a second call for the same query gives false even
    // with a different second argument.
    EXPECT_TRUE(store->addTracked(query, 1).value);
    EXPECT_FALSE(store->addTracked(query, 2).value) << "tracked twice";
    // Ranks 25, 3, 3 and 41, then a blocked page. The best is the first 3, at 200. The latest is
    // the blocked check, because latest follows the last check whatever its status.
    for (const RankCheck& one : {check(100, RankStatus::Ranked, 25), check(200, RankStatus::Ranked, 3),
                                 check(300, RankStatus::Ranked, 3), check(400, RankStatus::Ranked, 41),
                                 check(500, RankStatus::NotAResultPage, 0, "blocked")})
        store->record(one);
    // Another kind of the same item does not count for this one.
    RankCheck paid = check(250, RankStatus::Ranked, 1);
    // Same keyword and item but paid: its rank 1 must not become the organic best.
    paid.query.kind = RankKind::Paid;
    store->record(paid);

    const auto listed = store->listTracked();
    ASSERT_TRUE(listed) << listed.error;
    ASSERT_EQ(listed.value.size(), 1u);
    const TrackedSummary& item = listed.value[0];
    ASSERT_TRUE(item.best && item.latest);
    EXPECT_EQ(item.best->overallRank, 3);
    EXPECT_EQ(item.best->checkedAt, 200) << "of equal ranks the first";
    EXPECT_EQ(item.latest->status, RankStatus::NotAResultPage);
    EXPECT_EQ(item.latest->checkedAt, 500);

    // A Paid filter finds nothing, since only the organic query is tracked; nullopt matches any
    // kind and removes the one entry.
    EXPECT_EQ(store->removeTracked("连衣裙", "600000000205", RankKind::Paid).value, 0);
    EXPECT_EQ(store->removeTracked("连衣裙", "600000000205", std::nullopt).value, 1);
    EXPECT_THAT(store->listTracked().value, IsEmpty());
    // Five organic checks plus the paid one make six: history goes by item, not kind, and
    // untracking deletes no checks.
    EXPECT_EQ(store->history("600000000205", std::nullopt).value.size(), 6u) << "the checks stay";
}

// Two programs (the window and a scheduled run) each with a connection of its own.
TEST_F(HistoryStoreTest, TwoWritersAtOnceLoseNothing) {
    // Creating the file first keeps the two threads from racing to make it.
    ASSERT_TRUE(open());
    constexpr int kEach = 300;
    std::vector<std::string> errors[2];
    {
        // The jthreads join when this block ends, so the error lists are read only after both
        // writers finish.
        std::jthread writers[2];
        for (int w = 0; w < 2; ++w) {
            writers[w] = std::jthread([this, w, &errors] {
                auto store = HistoryStore::open(path).store;
                // Each writer opens its own store, like a separate program, and touches only its
                // own error list.
                if (!store) return errors[w].push_back("not opened");
                for (int i = 0; i < kEach; ++i) {
                    // checkedAt values 0..299 and 10000..10299 never clash, and the ranks cycle
                    // through 1..200.
                    RankCheck one = check(w * 10000 + i, RankStatus::Ranked, i % 200 + 1);
                    if (auto kept = store->record(one); !kept) errors[w].push_back(kept.error);
                }
            });
        }
    }
    EXPECT_THAT(errors[0], IsEmpty());
    EXPECT_THAT(errors[1], IsEmpty());
    // All 600 rows must be there.
    EXPECT_EQ(open()->history("600000000205", std::nullopt).value.size(), 2u * kEach);
}

TEST_F(HistoryStoreTest, FilesThatAreNotAHistoryAreKeptAndReported) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* says;
    };
    // Writes with plain SQLite, outside the store; failures are not checked here.
    const auto sqlite = [](const std::string& file, const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    const Case cases[] = {
        {"text", [](const std::string& file) { std::ofstream(file) << "keyword,item\n连衣裙,1\n"; }, "不是排名记录文件"},
        {"another program's database",
         [&](const std::string& file) { sqlite(file, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine');"); },
         "不是排名记录文件"},
        {"damaged history",
         [&](const std::string& file) {
             ASSERT_TRUE(HistoryStore::open(file).store);
             // The header survives, the pages after it do not.
             std::string bytes = fileBytes(file);
             std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
             // SQLite's file header is the first 100 bytes; every byte from there to the end
             // becomes 0xA5.
             out.seekp(100);
             out << std::string(bytes.size() - 100, '\xA5');
         },
         "已损坏"},
        // Only page 21 is overwritten: the header and the schema read fine, the rows do not.
        {"damaged past its first pages",
         [&](const std::string& file) { damagePage(file, 21); },
         "已损坏"},
        // Put back as the damaging program found it; the change time still tells.
        {"damaged with its times set back",
         [&](const std::string& file) {
             struct stat before {};
             // The times are taken inside the callback, after the check reopen and before the
             // overwrite. Restoring access and modification times afterwards leaves only the
             // change time, which utimensat cannot set, to differ.
             damagePage(file, 21, [&] { ::stat(file.c_str(), &before); });
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, file.c_str(), times, 0);
         },
         "已损坏"},
        {"newer release",
         [&](const std::string& file) {
             ASSERT_TRUE(HistoryStore::open(file).store);
             // A real history whose user_version is set far past the current schema must be
             // refused as coming from a newer release.
             sqlite(file, "PRAGMA user_version = 99;");
         },
         "更新的版本"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        const std::string file = makeTemporaryFolder("foreign") + "/history.sqlite";
        one.make(file);
        // SQLite's write-ahead log and shared-memory files are removed if present, so the main
        // file is all that the open can find and all that the byte comparison covers. A missing
        // file is not an error here.
        std::filesystem::remove(file + "-wal");
        std::filesystem::remove(file + "-shm");
        const std::string before = fileBytes(file);
        // A refusal must give a null store and an error naming both the reason and the path, and
        // must leave every byte unchanged.
        HistoryStore::Opened opened = HistoryStore::open(file);
        EXPECT_FALSE(opened.store);
        EXPECT_THAT(opened.error, HasSubstr(one.says));
        EXPECT_THAT(opened.error, HasSubstr(file));
        EXPECT_EQ(fileBytes(file), before) << "the file is left as it was";
    }
}

// Files of earlier releases, written as those releases wrote them, are brought up to date with
// their rows: a check that found no rank has no overall rank after the move (the old layout kept
// a 0 there), and a ranked one keeps its own.
TEST_F(HistoryStoreTest, FilesOfEarlierReleasesAreMigratedWithTheirRows) {
    // Each old version gets a new path, because the fixture's open() uses the path member.
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        path = makeTemporaryFolder("history") + "/history.sqlite";
        {
            // openAtVersion writes the layout of that release, so the file matches what that
            // release made.
            HistoryStore::Opened old = HistoryStore::openAtVersion(path, version);
            ASSERT_TRUE(old.store) << old.error;
            EXPECT_EQ(old.store->schemaVersion(), version);
            old.store->addTracked({"连衣裙", "600000000205", RankKind::Organic}, 1);
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Raw rows in the old layout. The not_found row carries overall_rank 0, which the
        // migration must turn into no rank. The ranked row keeps 25 at page 2, place 5.
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO checks (checked_at, keyword, item_id, kind, pages_searched, status, page, place,"
                               " overall_rank, reason) VALUES"
                               " (100, '连衣裙', '600000000205', 'organic', 2, 'ranked', 2, 5, 25, ''),"
                               " (200, '连衣裙', '600000000205', 'organic', 10, 'not_found', 0, 0, 0, '')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);

        // Opening at the current version migrates the file in place, keeping the tracked query and
        // both rows.
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->schemaVersion(), kHistorySchemaVersion);
        const auto listed = store->listTracked();
        ASSERT_EQ(listed.value.size(), 1u);
        ASSERT_TRUE(listed.value[0].best);
        EXPECT_EQ(listed.value[0].best->overallRank, 25);
        const auto history = store->history("600000000205", std::nullopt).value;
        ASSERT_EQ(history.size(), 2u);
        EXPECT_EQ(history[0].page, 2);
        EXPECT_EQ(history[0].place, 5);
        EXPECT_EQ(history[1].status, RankStatus::NotFound);
        EXPECT_EQ(history[1].overallRank, std::nullopt);

        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        // Both indexes must exist after migrating from either release.
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name IN ('checks_by_item', 'checks_by_rank')", -1,
                           &statement, nullptr);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(statement, 0), 2) << "both indexes are there";
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
}

// An item found after a page that could not be read keeps its page and place, but no overall
// rank is stored for it, and it never becomes the item's best rank.
TEST_F(HistoryStoreTest, ARankAfterAMissingPageIsKeptWithoutAnOverallRank) {
    auto store = open();
    ASSERT_TRUE(store);
    const RankQuery query{"连衣裙", "600000000205", RankKind::Organic};
    store->addTracked(query, 1);
    // Rank 25 gives page 2, place 5. Dropping the overall rank and marking one page missing models
    // a rank found after an unread page.
    RankCheck partial = check(300, RankStatus::Ranked, 25);
    partial.overallRank = std::nullopt;
    partial.pagesMissing = 1;
    partial.reason = "搜索结果页没有商品列表（listItem）";
    for (const RankCheck& one : {check(100, RankStatus::Ranked, 41), check(200, RankStatus::NotFound), partial})
        ASSERT_TRUE(store->record(one));
    // A check that claims a rank without being ranked gets none stored either.
    RankCheck odd = check(400, RankStatus::NotFound);
    odd.overallRank = 3;
    ASSERT_TRUE(store->record(odd));

    const auto history = store->history("600000000205", std::nullopt).value;
    ASSERT_EQ(history.size(), 4u);
    // Index 2 is the partial check: its page, place, missing count and reason survive, but the
    // rank does not.
    EXPECT_EQ(history[2].overallRank, std::nullopt);
    EXPECT_EQ(history[2].page, 2);
    EXPECT_EQ(history[2].place, 5);
    EXPECT_EQ(history[2].pagesMissing, 1);
    EXPECT_EQ(history[2].reason, partial.reason);
    EXPECT_EQ(history[3].overallRank, std::nullopt);

    const auto listed = store->listTracked().value;
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_TRUE(listed[0].best);
    // 41 wins even though the partial check sat at nominal rank 25, because a check without an
    // overall rank never competes.
    EXPECT_EQ(listed[0].best->overallRank, 41) << "the check without an overall rank is not the best";

    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM checks WHERE overall_rank IS NULL", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // Three of the four rows are null: the not-found check, the partial check and odd. Only the
    // rank-41 check keeps its value.
    EXPECT_EQ(sqlite3_column_int(statement, 0), 3) << "only the ranked check with every page read has a rank";
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Reading needs no writes: the list and one item's history come back, and every write says the
// file is read-only instead of calling it damaged. Nothing is created beside it either.
TEST(HistoryStoreMediumTest, AHistoryOnAReadOnlyMediumIsReadAndNotWritten) {
    // A private 4m tmpfs that can be switched to read-only; where mounting is not allowed, the
    // test is skipped.
    OwnMedium medium("4m");
    if (!medium.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << medium.why();
    const std::string file = medium.folder() + "/history.sqlite";
    {
        // The history is written and closed inside this block before the medium turns read-only.
        auto store = HistoryStore::open(file).store;
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->addTracked({"连衣裙", "600000000205", RankKind::Organic}, 1));
        ASSERT_TRUE(store->record(check(100, RankStatus::Ranked, 25)));
    }
    ASSERT_TRUE(medium.makeReadOnly()) << std::strerror(errno);
    // Bytes and folder entries are taken after the switch to show that opening and reading leave
    // no trace, not even companion files.
    const std::string before = fileBytes(file);
    std::vector<std::string> namesBefore;
    for (const auto& entry : std::filesystem::directory_iterator(medium.folder())) namesBefore.push_back(entry.path().string());

    HistoryStore::Opened opened = HistoryStore::open(file);
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_TRUE(opened.store->readOnly());
    const auto listed = opened.store->listTracked();
    ASSERT_TRUE(listed) << listed.error;
    ASSERT_EQ(listed.value.size(), 1u);
    ASSERT_TRUE(listed.value[0].best);
    EXPECT_EQ(listed.value[0].best->overallRank, 25);
    EXPECT_EQ(opened.store->history("600000000205", std::nullopt).value.size(), 1u);
    // Each of the three writes fails, and its error must name read-only, not damage.
    for (const std::string& refused : {opened.store->addTracked({"手机壳", "1", RankKind::Paid}, 2).error,
                                       opened.store->record(check(200, RankStatus::NotFound)).error,
                                       opened.store->removeTracked("连衣裙", "600000000205", std::nullopt).error}) {
        EXPECT_THAT(refused, HasSubstr("只读"));
        EXPECT_THAT(refused, ::testing::Not(HasSubstr("损坏")));
    }
    // The store is closed before comparing, so anything done on close is included.
    opened.store.reset();
    EXPECT_EQ(fileBytes(file), before);
    std::vector<std::string> namesAfter;
    for (const auto& entry : std::filesystem::directory_iterator(medium.folder())) namesAfter.push_back(entry.path().string());
    EXPECT_EQ(namesAfter, namesBefore);

    // A new history cannot be made there, and the reason is the medium.
    HistoryStore::Opened fresh = HistoryStore::open(medium.folder() + "/other.sqlite");
    EXPECT_FALSE(fresh.store);
    EXPECT_THAT(fresh.error, HasSubstr("只读"));
}

// A full disk is named as such: when a check is kept, and when a history is made.
TEST(HistoryStoreMediumTest, AFullDiskIsNamed) {
    OwnMedium medium("256k");
    if (!medium.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << medium.why();
    const std::string file = medium.folder() + "/history.sqlite";
    auto store = HistoryStore::open(file).store;
    ASSERT_TRUE(store);
    // After fill, the loop keeps writing checks with 2000-byte reasons until one fails. 200 of
    // them add about 400000 bytes, more than the whole 256k medium holds.
    medium.fill();
    std::string error;
    for (int i = 0; i < 200 && error.empty(); ++i) {
        RankCheck one = check(i, RankStatus::Unreachable, 0, std::string(2000, 'r'));
        error = store->record(one).error;
    }
    // The failure must say the disk is full and never call the file damaged.
    EXPECT_THAT(error, HasSubstr("磁盘已满"));
    EXPECT_THAT(error, ::testing::Not(HasSubstr("损坏")));
    store.reset();

    HistoryStore::Opened fresh = HistoryStore::open(medium.folder() + "/other.sqlite");
    // Making a new history on the full medium fails and names the disk as full.
    EXPECT_FALSE(fresh.store);
    EXPECT_THAT(fresh.error, HasSubstr("磁盘已满"));
}

}  // namespace
}  // namespace qingsun::testing
