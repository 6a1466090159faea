#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "settings/config.h"

struct st_mysql;

namespace qingsun::testing {

// The variable through which the test command names its throwaway community server,
// "127.0.0.1:PORT" (scripts/community-db starts one).
inline constexpr char kTestDatabaseVariable[] = "QINGSUN_TEST_DATABASE";

// A cell as the administrator reads it back: UTF-8, or nothing for NULL.
using Cell = std::optional<std::string>;
using Rows = std::vector<std::vector<Cell>>;

// An administrator's connection to the test server, speaking UTF-8; for setting up and checking
// behind the program's back. Throws std::runtime_error for a failed statement.
class AdminConnection {
public:
    explicit AdminConnection(const std::string& address);
    ~AdminConnection();
    AdminConnection(const AdminConnection&) = delete;
    AdminConnection& operator=(const AdminConnection&) = delete;

    // Runs one or more statements separated by ";", dropping what they return.
    void run(std::string_view sql);
    Rows rows(std::string_view query);
    long long number(std::string_view query);

private:
    st_mysql* connection_ = nullptr;
};

// Private copies of both community databases for one test, with the sample rows and logins
// granted exactly what db/grants.sql grants the shipped ones, so that tests running at the same
// time never see each other's rows. Dropped with their logins at the end.
class CommunityCopy {
public:
    explicit CommunityCopy(const std::string& address);
    ~CommunityCopy();
    CommunityCopy(const CommunityCopy&) = delete;
    CommunityCopy& operator=(const CommunityCopy&) = delete;

    // The program's configuration for the copies: the test server with their logins.
    DatabaseConfig config() const;
    const std::string& mainName() const { return mainName_; }
    const std::string& videoName() const { return videoName_; }

    // A table of the main copy ("ysjww") or, for "sfst", of the video copy, as written in SQL.
    std::string table(std::string_view name) const;
    long long rowCount(std::string_view name) { return admin.number("SELECT COUNT(*) FROM " + table(name)); }
    // Every row of the table, in the server's order, by the columns named ("zh,zplx").
    Rows rows(std::string_view name, std::string_view columns) {
        return admin.rows("SELECT " + std::string(columns) + " FROM " + table(name) + " ORDER BY id");
    }

    AdminConnection admin;

private:
    std::string host_;
    int port_ = 0;
    std::string mainName_;
    std::string videoName_;
};

// A test against a private copy of the community databases. Without the variable (ctest run by
// hand) the test is skipped and says how to get a server; with it, a server that does not answer
// fails the test.
class CommunityTest : public ::testing::Test {
protected:
    void SetUp() override;

    // The sample's row counts, table by table.
    static constexpr long long kAccountRows = 120;  // ysjww
    static constexpr long long kComplaintRows = 80;
    static constexpr long long kVideoRows = 300;

    // A configuration with the copies' logins and no IP lookup page.
    Config config() const;

    std::unique_ptr<CommunityCopy> copy;
};

}  // namespace qingsun::testing
