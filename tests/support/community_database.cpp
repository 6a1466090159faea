/*
 * Gives each database test its own copy of the two community databases on a throwaway server,
 * named from the address in kTestDatabaseVariable. CommunityTest::SetUp reads that variable and
 * builds a CommunityCopy. The copy opens an AdminConnection as root, creates uniquely suffixed
 * databases, copies the shipped tables into them, and replays db/grants.sql with the database
 * names rewritten. config() then hands the program logins for the copies. The admin connection
 * also lets tests read rows and counts behind the program's back until the copy's destructor drops
 * the databases and their users.
 */
#include "tests/support/community_database.h"

#include <mysql.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qingsun::testing {

namespace {

std::pair<std::string, int> splitAddress(const std::string& address) {
    const std::size_t colon = address.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("the test database is named as HOST:PORT, not " + address);
    return {address.substr(0, colon), std::stoi(address.substr(colon + 1))};
}

// The path is taken relative to the source tree. The file is opened in binary mode, so its bytes
// come back unchanged.
std::string readRepositoryFile(const char* path) {
    std::ifstream in(std::string(QINGSUN_SOURCE_DIR) + "/" + path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string replaceAllText(std::string text, std::string_view find, std::string_view replacement) {
    // The next search starts after the inserted text, so a replacement that contains `find` is
    // never matched again. Replacing "qxtpmd" with "qxtpmd_4711_0" would otherwise find its own
    // output and never end.
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + replacement.size()))
        text.replace(at, find.size(), replacement);
    return text;
}

constexpr const char* kMainTables[] = {"ysjww", "ysjwx", "ysjqq", "dpts"};

}  // namespace

AdminConnection::AdminConnection(const std::string& address) {
    const auto [host, port] = splitAddress(address);
    connection_ = mysql_init(nullptr);
    const unsigned int timeout = 10;
    // A ten-second connect timeout, so a server that is not there fails the test quickly.
    mysql_options(connection_, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(connection_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // Connects as root with no password and no default database. CLIENT_MULTI_STATEMENTS lets
    // run() send a whole ";"-joined script as one query.
    if (!mysql_real_connect(connection_, host.c_str(), "root", nullptr, nullptr, static_cast<unsigned int>(port),
                            nullptr, CLIENT_MULTI_STATEMENTS)) {
        // The message is copied before mysql_close frees the handle that owns it. The destructor
        // will not run, because the constructor throws.
        const std::string error = mysql_error(connection_);
        mysql_close(connection_);
        throw std::runtime_error("the test database at " + address + " does not answer: " + error);
    }
}

AdminConnection::~AdminConnection() { mysql_close(connection_); }

void AdminConnection::run(std::string_view sql) {
    if (mysql_real_query(connection_, sql.data(), sql.size()) != 0)
        throw std::runtime_error(std::string(mysql_error(connection_)) + " in: " + std::string(sql.substr(0, 200)));
    // mysql_next_result returns 0 while another result follows, -1 at the end and a positive value
    // on error. Every result is stored and freed so the connection is ready for the next query.
    for (int status = 0; status == 0; status = mysql_next_result(connection_))
        mysql_free_result(mysql_store_result(connection_));
    // mysql_real_query only reports the first statement's error. A later statement's failure shows
    // up here, after the loop has stopped at it.
    if (mysql_errno(connection_) != 0) throw std::runtime_error(mysql_error(connection_));
}

Rows AdminConnection::rows(std::string_view query) {
    if (mysql_real_query(connection_, query.data(), query.size()) != 0)
        throw std::runtime_error(std::string(mysql_error(connection_)) + " in: " + std::string(query));
    MYSQL_RES* result = mysql_store_result(connection_);
    if (!result) throw std::runtime_error("no result from: " + std::string(query));
    Rows rows;
    const unsigned int columns = mysql_num_fields(result);
    // The lengths keep values that contain NUL bytes whole, and a NULL column becomes an empty
    // Cell.
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long* lengths = mysql_fetch_lengths(result);
        std::vector<Cell> cells;
        for (unsigned int column = 0; column < columns; ++column)
            cells.push_back(row[column] ? Cell(std::string(row[column], lengths[column])) : std::nullopt);
        rows.push_back(std::move(cells));
    }
    mysql_free_result(result);
    return rows;
}

long long AdminConnection::number(std::string_view query) {
    const Rows found = rows(query);
    // Demands exactly one row with one non-NULL column, so "SELECT COUNT(*) …" reading "120" gives
    // 120. Anything else throws.
    if (found.size() != 1 || found[0].size() != 1 || !found[0][0]) throw std::runtime_error("not one number: " + std::string(query));
    return std::stoll(*found[0][0]);
}

CommunityCopy::CommunityCopy(const std::string& address) : admin(address) {
    std::tie(host_, port_) = splitAddress(address);
    // Test programs run side by side, each test in a process of its own.
    static std::atomic<int> made{0};
    // The process id separates programs running side by side, and the counter separates copies
    // made within one process. For pid 4711 and its third copy the suffix is "_4711_2".
    const std::string suffix = "_" + std::to_string(getpid()) + "_" + std::to_string(made++);
    mainName_ = "qxtpmd" + suffix;
    videoName_ = "hbrnle" + suffix;

    // Every statement goes in one script. Each table is created LIKE its shipped original and then
    // filled with INSERT … SELECT, so both structure and rows come from "qxtpmd" and "hbrnle" on
    // the same server.
    std::string sql = "CREATE DATABASE " + mainName_ + " DEFAULT CHARACTER SET gbk;";
    for (const std::string name : kMainTables)
        sql += "CREATE TABLE " + table(name) + " LIKE qxtpmd." + name + ";INSERT INTO " + table(name) +
               " SELECT * FROM qxtpmd." + name + ";";
    sql += "CREATE DATABASE " + videoName_ + " DEFAULT CHARACTER SET gbk;CREATE TABLE " + table("sfst") +
           " LIKE hbrnle.sfst;INSERT INTO " + table("sfst") + " SELECT * FROM hbrnle.sfst;";
    admin.run(sql);
    // The shipped grants, for the copies: user name, password and database are one name.
    std::string grants = readRepositoryFile("db/grants.sql");
    // The main name is replaced first; neither suffixed name contains "hbrnle", so the second pass
    // touches only the video names.
    grants = replaceAllText(replaceAllText(grants, "qxtpmd", mainName_), "hbrnle", videoName_);
    admin.run(grants);
}

CommunityCopy::~CommunityCopy() {
    try {
        // The users carry the databases' names, as the rewritten grants create them. IF EXISTS
        // keeps a half-built copy from failing here.
        admin.run("DROP DATABASE IF EXISTS " + mainName_ + ";DROP DATABASE IF EXISTS " + videoName_ +
                  ";DROP USER IF EXISTS '" + mainName_ + "'@'%';DROP USER IF EXISTS '" + videoName_ + "'@'%'");
    } catch (const std::exception&) {
        // The throwaway server goes at the end of the run anyway.
    }
}

DatabaseConfig CommunityCopy::config() const {
    DatabaseConfig config;
    config.host = host_;
    config.port = port_;
    // All three are the same string, matching the logins the rewritten grants make.
    config.mainUser = config.mainPassword = config.mainName = mainName_;
    config.videoUser = config.videoPassword = config.videoName = videoName_;
    config.connectTimeoutSeconds = 10;
    return config;
}

std::string CommunityCopy::table(std::string_view name) const {
    // table("ysjww") gives "qxtpmd_4711_2.ysjww", and table("sfst") gives "hbrnle_4711_2.sfst".
    return (name == "sfst" ? videoName_ : mainName_) + "." + std::string(name);
}

void CommunityTest::SetUp() {
    const char* address = std::getenv(kTestDatabaseVariable);
    // An unset or empty variable skips the test. GTEST_SKIP returns from SetUp, so no copy is
    // made.
    if (!address || !*address)
        GTEST_SKIP() << "no community test database: run scripts/test, or start one with "
                        "`scripts/community-db start FOLDER PORT` and set "
                     << kTestDatabaseVariable << "=127.0.0.1:PORT";
    try {
        copy = std::make_unique<CommunityCopy>(address);
    } catch (const std::exception& error) {
        // A fatal failure in SetUp keeps the test body from running, so the body never meets a
        // null `copy`.
        FAIL() << error.what();
    }
}

// Only the database part is filled in; every other setting keeps Config's default.
Config CommunityTest::config() const {
    Config config;
    config.database = copy->config();
    return config;
}

}  // namespace qingsun::testing
