#pragma once

#include <string>

struct sqlite3;

namespace qingsun {

// Why SQLite refused, in the user's words: a full disk, a read-only file or medium, a damaged
// file, or SQLite's own message for anything else.
std::string historyFaultText(sqlite3* db);

// True when SQLite's last failure means the file is not a database or is damaged.
bool historyLooksDamaged(sqlite3* db);

// SQLite's quick check of every page: empty when the file is whole, otherwise what is wrong
// (what SQLite found, or why it could not look).
// A full check costs a read of the whole file, so a file that was found whole and has not been
// touched since (same inode, size and change times, nothing pending in its journal) is not read
// again; the note of that sits beside the file.
class HistoryIntegrity {
public:
    explicit HistoryIntegrity(std::string path) : path_(std::move(path)) {}
    std::string check(sqlite3* db);
    // After this program's own writes to a file it found whole: note it as whole again, so the next
    // open does not read it all. Called once the connection is closed.
    void noteWholeAfterOwnWrites() const;

private:
    std::string path_;
    bool foundWhole_ = false;
};

}  // namespace qingsun
