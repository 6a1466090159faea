#include "features/tracking/history_check.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace qingsun {

namespace {

bool systemErrorIs(sqlite3* db, int error) { return sqlite3_system_errno(db) == error; }

// What identifies one state of the file: a write by anyone changes its change time, which no
// program can set back.
std::optional<std::string> fileState(const std::string& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) return std::nullopt;
    std::ostringstream text;
    text << file.st_dev << ' ' << file.st_ino << ' ' << file.st_size << ' ' << file.st_mtim.tv_sec << '.'
         << file.st_mtim.tv_nsec << ' ' << file.st_ctim.tv_sec << '.' << file.st_ctim.tv_nsec << '\n';
    return text.str();
}

// Rows waiting in the write-ahead journal are not in the file's state, so then the file is read.
bool journalIsEmpty(const std::string& path) {
    struct stat journal {};
    return ::stat((path + "-wal").c_str(), &journal) != 0 || journal.st_size == 0;
}

std::string notePath(const std::string& path) { return path + "-checked"; }

// A write that lands within the clock tick in which the note was written shows the same times,
// so the note vouches only for a file changed strictly before it (as version control tools do).
bool noteVouchesFor(const std::string& path, const std::string& state) {
    struct stat file {}, note {};
    if (::stat(path.c_str(), &file) != 0 || ::stat(notePath(path).c_str(), &note) != 0) return false;
    const auto before = [](const timespec& a, const timespec& b) {
        return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
    };
    if (!before(file.st_ctim, note.st_mtim)) return false;
    std::ifstream in(notePath(path), std::ios::binary);
    std::string noted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return noted == state;
}

// Best effort: a note that cannot be written (a read-only medium) only means the next open checks.
// The state is the one taken before the file was read, so a write during the check is not vouched for.
void writeNote(const std::string& path, const std::optional<std::string>& state) {
    if (state) std::ofstream(notePath(path), std::ios::binary | std::ios::trunc) << *state;
}

}  // namespace

bool historyLooksDamaged(sqlite3* db) {
    const int code = sqlite3_errcode(db) & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

std::string historyFaultText(sqlite3* db) {
    const int code = sqlite3_errcode(db) & 0xff;
    if (code == SQLITE_FULL || systemErrorIs(db, ENOSPC)) return "磁盘已满";
    if (code == SQLITE_READONLY || systemErrorIs(db, EROFS)) return "文件或其所在的介质是只读的";
    if (historyLooksDamaged(db)) return std::string("不是排名记录文件，或文件已损坏：") + sqlite3_errmsg(db);
    if (code == SQLITE_IOERR || code == SQLITE_CANTOPEN) {
        if (const int error = sqlite3_system_errno(db); error != 0)
            return std::string(sqlite3_errmsg(db)) + "：" + std::strerror(error);
    }
    return sqlite3_errmsg(db);
}

std::string HistoryIntegrity::check(sqlite3* db) {
    const std::optional<std::string> state = journalIsEmpty(path_) ? fileState(path_) : std::nullopt;
    if (state && noteVouchesFor(path_, *state)) return foundWhole_ = true, std::string();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(5)", -1, &statement, nullptr) != SQLITE_OK)
        return historyFaultText(db);
    std::string faults;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::istringstream lines(line ? line : "");
        // SQLite heads its findings with the database's name, which says nothing to the user.
        for (std::string text; std::getline(lines, text);)
            if (text != "ok" && !text.starts_with("*** ")) faults += (faults.empty() ? "" : "；") + text;
    }
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE) return historyFaultText(db);
    if (!faults.empty()) return faults;
    foundWhole_ = true;
    writeNote(path_, state);
    return {};
}

void HistoryIntegrity::noteWholeAfterOwnWrites() const {
    if (foundWhole_ && journalIsEmpty(path_)) writeNote(path_, fileState(path_));
}

}  // namespace qingsun
