#include "features/community/community_db.h"

#include <mysql.h>

#include <limits>
#include <mutex>
#include <optional>

#include "text/code_page.h"
#include "text/text_helpers.h"

namespace qingsun {

namespace {

// A server that took the query and then went quiet would otherwise hold the window for ever.
constexpr unsigned int kStatementTimeoutSeconds = 30;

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

}  // namespace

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

CommunityDb CommunityDb::open(const DatabaseConfig& config, CommunityLogin login) {
    CommunityDb db;
    // With no host the client library would try this machine's socket: no server is configured.
    if (config.host.empty()) {
        db.lastError_ = "no database host is configured";
        return db;
    }
    initialiseClientLibrary();
    std::unique_ptr<MYSQL, Close> connection(mysql_init(nullptr));
    if (!connection) {
        db.lastError_ = "the client library could not make a connection";
        return db;
    }
    MYSQL* mysql = connection.get();
    const unsigned int connectTimeout = config.connectTimeoutSeconds > 0 ? config.connectTimeoutSeconds : 10;
    const unsigned int statementTimeout = kStatementTimeoutSeconds;
    // TCP even for "localhost", which the library would otherwise take as the local socket.
    const unsigned int protocol = MYSQL_PROTOCOL_TCP;
    // A hostile server may ask the client for any local file in answer to any query.
    const unsigned int noLocalFiles = 0;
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
    if (!mysql_real_connect(mysql, config.host.c_str(), orNull(user), orNull(password), orNull(name),
                            static_cast<unsigned int>(config.port), nullptr, 0)) {
        db.lastError_ = errorText(mysql);
        return db;
    }
    db.connection_ = std::move(connection);
    return db;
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

bool CommunityDb::execute(const Statement& statement) {
    if (!connection_) return false;
    // The rows of an earlier statement nobody fetched would put the connection out of step.
    if (resultPending_) mysql_free_result(mysql_store_result(connection_.get()));
    resultPending_ = false;
    const std::optional<std::string> text = gbkText(statement);
    if (!text) {
        lastError_ = "a value could not be escaped";
        return false;
    }
    if (mysql_real_query(connection_.get(), text->data(), text->size()) != 0) {
        lastError_ = errorText(connection_.get());
        return false;
    }
    lastError_.clear();
    resultPending_ = mysql_field_count(connection_.get()) > 0;
    return true;
}

CommunityResult CommunityDb::storeResult() {
    if (!connection_) return {};
    resultPending_ = false;
    MYSQL_RES* result = mysql_store_result(connection_.get());
    if (!result && mysql_errno(connection_.get()) != 0) lastError_ = errorText(connection_.get());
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
