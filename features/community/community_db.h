#pragma once

#include <chrono>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/config.h"

struct st_mysql;
struct st_mysql_res;

namespace qingsun {

// The two logins of the community server: reports and complaints, and the shared videos.
enum class CommunityLogin { Main, Video };

// The configuration key that is empty and leaves the login without a server to talk to
// ("database.host", "database.main_user" ...), or "" when the login is configured.
std::string_view missingDatabaseSetting(const DatabaseConfig& config, CommunityLogin login);

// Called while a connection waits for the server, every few milliseconds (about 15): it gives
// the window its turn and returns false once the user stopped the work (Esc, closing the window).
using KeepWaiting = std::function<bool()>;

// Why the last operation of a connection failed.
enum class DbProblem {
    None,
    NotConfigured,  // no host or user name in the configuration; lastError names the key
    Unreachable,    // the connection could not be opened: down, silent, login refused
    Failed,         // the server refused the statement, or its rows broke off on the way
    NoAnswer,       // the statement went out and no answer came in time: it may have run
    Stopped,        // the user stopped the wait; the connection was abandoned
};

// One statement as the program writes it: SQL text, and the values that go between its quotes
// kept apart, so that the connection can escape each one for the character set it speaks.
class Statement {
public:
    Statement() = default;
    explicit Statement(std::string_view sql) { text(sql); }

    Statement& text(std::string_view sql);
    // A value placed as it is after escaping; the quotes around it are the text's.
    Statement& value(std::string_view value);
    // A value inside a quoted LIKE pattern: its "%" and "_" stay wildcards, and every other
    // character, a backslash too, stands for itself.
    Statement& pattern(std::string_view value);

    enum class Kind { Text, Value, Pattern };
    struct Piece {
        std::string text;  // UTF-8
        Kind kind = Kind::Text;
    };
    const std::vector<Piece>& pieces() const { return pieces_; }

private:
    std::vector<Piece> pieces_;
};

// One column of a row to insert, as "column='value'".
struct Assignment {
    std::string_view column;
    std::string value;
};

// The whole result of one SELECT, fetched to the client in one piece, with a row cursor: the
// cursor row is the one the next advance passes. A default-made result is empty (no rows).
class CommunityResult {
public:
    CommunityResult() = default;

    bool empty() const { return !result_; }
    int rowCount() const;
    void firstRow();
    // Moves the cursor one row on; false when it was already past the last row.
    bool nextRow();
    // The named column (exact, case-sensitive; the first of equal names) of the cursor row, or
    // of the last row once the cursor has passed it, without moving the cursor. NULL, an unknown
    // column and an empty result read as "".
    std::string readField(std::string_view column);
    void release() { result_.reset(); }

private:
    friend class CommunityDb;
    struct Free {
        void operator()(st_mysql_res* result) const;
    };
    explicit CommunityResult(st_mysql_res* result) : result_(result) {}

    std::unique_ptr<st_mysql_res, Free> result_;
};

// One connection to the community server for one user action, closed when it goes. When it
// could not be opened (no host configured, server down or silent, login refused) it is empty
// and every operation fails, keeping the reason it could not open. The connection speaks GBK,
// set through the client library so that its escaping knows it; statements are written and
// results read as UTF-8.
//
// Every step talks to the server without blocking: the connection waits on its socket in short
// slices and calls keepWaiting between them, so the window keeps painting and the user can stop
// it. Each step is bounded as well: connect and handshake by the configured connect time-out,
// every read and write of a statement by the statement time-out (30 s).
class CommunityDb {
public:
    static CommunityDb open(const DatabaseConfig& config, CommunityLogin login, KeepWaiting keepWaiting = {});

    bool isOpen() const { return connection_ != nullptr; }
    // True when the server accepted and ran the statement.
    bool execute(const Statement& statement);
    // The result of the statement last run; empty when it produced none or failed.
    CommunityResult storeResult();
    // "insert into TABLE set a='x',b='y'", each value escaped.
    bool insertRow(std::string_view table, std::span<const Assignment> assignments);
    // What went wrong with the last operation, and the client library's own words for it
    // (for NotConfigured, the empty key). None and "" after one that worked.
    DbProblem problem() const { return problem_; }
    const std::string& lastError() const { return lastError_; }

private:
    struct Close {
        void operator()(st_mysql* connection) const;
    };
    // The statement as the GBK bytes the server reads, every value escaped on this connection.
    std::optional<std::string> gbkText(const Statement& statement) const;
    // Drives one non-blocking call of the client library from the status its start returned to
    // its end; false when the user stopped first or the call ran past its deadline (then failed
    // with `pastDeadline`).
    bool finish(int status, const std::function<int(int)>& resume, DbProblem pastDeadline = DbProblem::NoAnswer);
    void fail(DbProblem problem, std::string reason);
    // The user stopped: the connection is cut and closed, and every later operation fails.
    void abandon();
    // Fetches and drops the rows of an earlier statement that nobody fetched.
    bool dropPendingResult();

    std::unique_ptr<st_mysql, Close> connection_;
    KeepWaiting keepWaiting_;
    std::chrono::seconds callDeadline_{70};
    bool resultPending_ = false;
    DbProblem problem_ = DbProblem::None;
    std::string lastError_;
};

}  // namespace qingsun
