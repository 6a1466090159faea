#pragma once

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
// and every operation fails quietly. The connection speaks GBK, set through the client library
// so that its escaping knows it; statements are written and results read as UTF-8.
class CommunityDb {
public:
    static CommunityDb open(const DatabaseConfig& config, CommunityLogin login);

    bool isOpen() const { return connection_ != nullptr; }
    // True when the server accepted and ran the statement.
    bool execute(const Statement& statement);
    // The result of the statement last run; empty when it produced none or failed.
    CommunityResult storeResult();
    // "insert into TABLE set a='x',b='y'", each value escaped.
    bool insertRow(std::string_view table, std::span<const Assignment> assignments);
    // Why the last operation failed, for logs and tests; users see only the action's message.
    const std::string& lastError() const { return lastError_; }

private:
    struct Close {
        void operator()(st_mysql* connection) const;
    };
    // The statement as the GBK bytes the server reads, every value escaped on this connection.
    std::optional<std::string> gbkText(const Statement& statement) const;

    std::unique_ptr<st_mysql, Close> connection_;
    bool resultPending_ = false;
    std::string lastError_;
};

}  // namespace qingsun
