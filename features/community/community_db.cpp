#include "features/community/community_db.h"

#include <errmsg.h>
#include <mysql.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <mutex>
#include <optional>

#include "text/code_page.h"
#include "text/text_helpers.h"

namespace qingsun {

namespace {

// The client library sets up its process-wide tables on first use; that step alone is not
// safe to run on two threads at once.
void initialiseClientLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

// An empty text is passed to the client library as no value, as the library expects.
const char* orNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// The server writes its messages in the connection's character set.
std::string errorText(MYSQL* connection) { return gbkToUtf8(mysql_error(connection)); }

using Clock = std::chrono::steady_clock;

// How long the socket is watched before the window gets its next turn.
constexpr std::chrono::milliseconds kPollSlice{15};

// Waits until the socket is ready for what the client library asked in `status`, or until the
// library's own time-out for the step ran out, giving the window a turn between slices. The
// status to resume the library with, or nothing when the user stopped first.
// The status to resume with, nothing when the user stopped, or kPastDeadline once `end` passed.
constexpr int kPastDeadline = -1;

std::optional<int> awaitSocket(MYSQL* connection, int status, const KeepWaiting& keepWaiting, Clock::time_point end) {
    Clock::time_point deadline = end;
    if (status & MYSQL_WAIT_TIMEOUT)
        deadline = std::min(deadline, Clock::now() + std::chrono::milliseconds(mysql_get_timeout_value_ms(connection)));
    pollfd watched{static_cast<int>(mysql_get_socket(connection)), 0, 0};
    if (status & MYSQL_WAIT_READ) watched.events |= POLLIN;
    if (status & MYSQL_WAIT_WRITE) watched.events |= POLLOUT;
    if (status & MYSQL_WAIT_EXCEPT) watched.events |= POLLPRI;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return Clock::now() >= end ? kPastDeadline : MYSQL_WAIT_TIMEOUT;
        const std::chrono::milliseconds slice = std::min(kPollSlice, left);
        watched.revents = 0;
        const int polled = ::poll(&watched, 1, static_cast<int>(slice.count()));
        if (polled > 0) {
            int ready = 0;
            if (watched.revents & POLLIN) ready |= MYSQL_WAIT_READ;
            if (watched.revents & POLLOUT) ready |= MYSQL_WAIT_WRITE;
            if (watched.revents & POLLPRI) ready |= MYSQL_WAIT_EXCEPT;
            // A closed or broken socket: let the library try what it waited for and find out.
            if (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) ready |= status & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE);
            if (ready != 0) return ready;
        } else if (polled < 0 && errno != EINTR) {
            return status & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE);
        }
        if (keepWaiting && !keepWaiting()) return std::nullopt;
    }
}

}  // namespace

std::string_view missingDatabaseSetting(const DatabaseConfig& config, CommunityLogin login) {
    // With no host the client library would try this machine's socket: no server is configured.
    if (config.host.empty()) return "database.host";
    if (login == CommunityLogin::Main && config.mainUser.empty()) return "database.main_user";
    if (login == CommunityLogin::Video && config.videoUser.empty()) return "database.video_user";
    return {};
}

Statement& Statement::text(std::string_view sql) {
    pieces_.push_back({std::string(sql), Kind::Text});
    return *this;
}

Statement& Statement::value(std::string_view value) {
    pieces_.push_back({std::string(value), Kind::Value});
    return *this;
}

Statement& Statement::pattern(std::string_view value) {
    pieces_.push_back({std::string(value), Kind::Pattern});
    return *this;
}

void CommunityResult::Free::operator()(st_mysql_res* result) const { mysql_free_result(result); }

int CommunityResult::rowCount() const {
    if (!result_) return 0;
    const my_ulonglong rows = mysql_num_rows(result_.get());
    return rows > static_cast<my_ulonglong>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                              : static_cast<int>(rows);
}

void CommunityResult::firstRow() {
    if (result_) mysql_data_seek(result_.get(), 0);
}

bool CommunityResult::nextRow() { return result_ && mysql_fetch_row(result_.get()) != nullptr; }

std::string CommunityResult::readField(std::string_view column) {
    if (!result_) return {};
    MYSQL_RES* result = result_.get();
    const unsigned int count = mysql_num_fields(result);
    const MYSQL_FIELD* fields = mysql_fetch_fields(result);
    unsigned int index = 0;
    while (index < count && std::string_view(fields[index].name, fields[index].name_length) != column) ++index;
    if (index == count) return {};

    // Read the cursor row and put the cursor back where it was; past the end, the last row.
    const MYSQL_ROW_OFFSET noted = mysql_row_tell(result);
    if (!noted) {
        const my_ulonglong rows = mysql_num_rows(result);
        if (rows == 0) return {};
        mysql_data_seek(result, rows - 1);
    }
    const MYSQL_ROW row = mysql_fetch_row(result);
    const unsigned long* lengths = mysql_fetch_lengths(result);
    std::string value;
    if (row && row[index] && lengths) value = gbkToUtf8(std::string_view(row[index], lengths[index]));
    mysql_row_seek(result, noted);
    return value;
}

void CommunityDb::Close::operator()(st_mysql* connection) const { mysql_close(connection); }

CommunityDb CommunityDb::open(const DatabaseConfig& config, CommunityLogin login, KeepWaiting keepWaiting) {
    CommunityDb db;
    db.keepWaiting_ = std::move(keepWaiting);
    if (const std::string_view missing = missingDatabaseSetting(config, login); !missing.empty()) {
        db.fail(DbProblem::NotConfigured, std::string(missing));
        return db;
    }
    initialiseClientLibrary();
    std::unique_ptr<MYSQL, Close> connection(mysql_init(nullptr));
    if (!connection) {
        db.fail(DbProblem::Unreachable, "the client library could not make a connection");
        return db;
    }
    MYSQL* mysql = connection.get();
    const unsigned int connectTimeout = config.connectTimeoutSeconds > 0 ? config.connectTimeoutSeconds : 10;
    // A server that took the query and then went quiet would otherwise hold the window for ever.
    const unsigned int statementTimeout = config.statementTimeoutSeconds > 0 ? config.statementTimeoutSeconds : 30;
    // TCP even for "localhost", which the library would otherwise take as the local socket.
    const unsigned int protocol = MYSQL_PROTOCOL_TCP;
    // A hostile server may ask the client for any local file in answer to any query.
    const unsigned int noLocalFiles = 0;
    db.callDeadline_ = std::chrono::seconds(connectTimeout + 2 * statementTimeout);
    mysql_options(mysql, MYSQL_OPT_NONBLOCK, nullptr);
    mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_options(mysql, MYSQL_OPT_READ_TIMEOUT, &statementTimeout);
    mysql_options(mysql, MYSQL_OPT_WRITE_TIMEOUT, &statementTimeout);
    mysql_options(mysql, MYSQL_OPT_PROTOCOL, &protocol);
    mysql_options(mysql, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
    // The tables are GBK. Set here rather than by a bare SET NAMES so that the library's own
    // escaping works for GBK, whose second bytes may be a backslash.
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "gbk");

    const bool main = login == CommunityLogin::Main;
    const std::string& user = main ? config.mainUser : config.videoUser;
    const std::string& password = main ? config.mainPassword : config.videoPassword;
    const std::string& name = main ? config.mainName : config.videoName;
    db.connection_ = std::move(connection);
    MYSQL* connected = nullptr;
    const int status = mysql_real_connect_start(&connected, mysql, config.host.c_str(), orNull(user), orNull(password),
                                                orNull(name), static_cast<unsigned int>(config.port), nullptr, 0);
    if (!db.finish(status, [&](int ready) { return mysql_real_connect_cont(&connected, mysql, ready); },
                   DbProblem::Unreachable))
        return db;
    if (!connected) {
        db.fail(DbProblem::Unreachable, errorText(mysql));
        db.connection_.reset();
    }
    return db;
}

bool CommunityDb::finish(int status, const std::function<int(int)>& resume, DbProblem pastDeadline) {
    // The library's time-outs restart with every packet, so a server trickling its answer would
    // hold the window for ever: the whole call has a deadline of its own too.
    const Clock::time_point end = Clock::now() + callDeadline_;
    while (status != 0) {
        const std::optional<int> ready = awaitSocket(connection_.get(), status, keepWaiting_, end);
        if (!ready || *ready == kPastDeadline) {
            abandon();
            if (ready) fail(pastDeadline, "no whole answer within " + std::to_string(callDeadline_.count()) + " s");
            return false;
        }
        status = resume(*ready);
    }
    return true;
}

void CommunityDb::fail(DbProblem problem, std::string reason) {
    problem_ = problem;
    lastError_ = std::move(reason);
}

void CommunityDb::abandon() {
    // Cut first: closing would otherwise try to say goodbye to a server that does not listen.
    mariadb_cancel(connection_.get());
    connection_.reset();
    resultPending_ = false;
    fail(DbProblem::Stopped, "stopped by the user");
}

std::optional<std::string> CommunityDb::gbkText(const Statement& statement) const {
    std::string text;
    MYSQL* connection = connection_.get();
    for (const Statement::Piece& piece : statement.pieces()) {
        if (piece.kind == Statement::Kind::Text) {
            text += utf8ToGbk(piece.text);
            continue;
        }
        // A LIKE pattern takes a backslash as the escape of what follows, even with the server's
        // backslash escapes off. Doubled before the conversion: in GBK a 0x5C may be the second
        // byte of a character.
        const std::string gbk =
            utf8ToGbk(piece.kind == Statement::Kind::Pattern ? replaceAll(piece.text, "\\", "\\\\") : piece.text);
        std::string escaped(gbk.size() * 2 + 1, '\0');
        const unsigned long length = mysql_real_escape_string(connection, escaped.data(), gbk.data(), gbk.size());
        if (length >= escaped.size()) return std::nullopt;  // the library's "cannot escape"
        escaped.resize(length);
        text += escaped;
    }
    return text;
}

bool CommunityDb::dropPendingResult() {
    resultPending_ = false;
    MYSQL_RES* rows = nullptr;
    const int status = mysql_store_result_start(&rows, connection_.get());
    if (!finish(status, [&](int ready) { return mysql_store_result_cont(&rows, connection_.get(), ready); }))
        return false;
    mysql_free_result(rows);
    return true;
}

bool CommunityDb::execute(const Statement& statement) {
    // An empty connection keeps the reason it could not open.
    if (!connection_) return false;
    // The rows of an earlier statement nobody fetched would put the connection out of step.
    if (resultPending_ && !dropPendingResult()) return false;
    const std::optional<std::string> text = gbkText(statement);
    if (!text) {
        fail(DbProblem::Failed, "a value could not be escaped");
        return false;
    }
    MYSQL* mysql = connection_.get();
    int failed = 0;
    const int status = mysql_real_query_start(&failed, mysql, text->data(), text->size());
    if (!finish(status, [&](int ready) { return mysql_real_query_cont(&failed, mysql, ready); })) return false;
    if (failed != 0) {
        // A connection lost once the statement went out (cut off after the time-out, or broken
        // by the server) leaves open whether the server ran it.
        const unsigned int code = mysql_errno(mysql);
        const bool unanswered = code == CR_SERVER_LOST || code == CR_SERVER_GONE_ERROR;
        fail(unanswered ? DbProblem::NoAnswer : DbProblem::Failed, errorText(mysql));
        return false;
    }
    fail(DbProblem::None, {});
    resultPending_ = mysql_field_count(mysql) > 0;
    return true;
}

CommunityResult CommunityDb::storeResult() {
    if (!connection_) return {};
    resultPending_ = false;
    MYSQL* mysql = connection_.get();
    MYSQL_RES* result = nullptr;
    const int status = mysql_store_result_start(&result, mysql);
    if (!finish(status, [&](int ready) { return mysql_store_result_cont(&result, mysql, ready); })) return {};
    // A result that broke off on the way is no result; what came of it is dropped.
    if (!result && mysql_errno(mysql) != 0) fail(DbProblem::Failed, errorText(mysql));
    return CommunityResult(result);
}

bool CommunityDb::insertRow(std::string_view table, std::span<const Assignment> assignments) {
    Statement statement("insert into ");
    statement.text(table).text(" set ");
    bool first = true;
    for (const Assignment& assignment : assignments) {
        statement.text(first ? "" : ",").text(assignment.column).text("='").value(assignment.value).text("'");
        first = false;
    }
    return execute(statement);
}

}  // namespace qingsun
