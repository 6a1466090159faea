// The access layer on a real server: reading results, failing quietly, the logins' rights, and
// the two values every submission adds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "features/community/community_db.h"
#include "features/community/date_time_text.h"
#include "features/community/public_ip.h"
#include "tests/support/community_database.h"
#include "tests/support/double_process.h"
#include "tests/support/silent_server.h"

namespace qingsun::testing {
namespace {

using ::testing::HasSubstr;

class CommunityDbTest : public CommunityTest {
protected:
    // Opens the copy with the main login. Tests check isOpen or the result of each operation,
    // since a failed open does not throw.
    CommunityDb openMain() { return CommunityDb::open(copy->config(), CommunityLogin::Main); }
};

TEST_F(CommunityDbTest, ReadFieldReadsTheCursorRowByExactNameWithoutMovingIt) {
    // The second row has a NULL pzxx, and ids follow insertion order, so ORDER BY id yields 第一,
    // 第二, 第三.
    copy->admin.run("TRUNCATE " + copy->table("ysjqq") + ";INSERT INTO " + copy->table("ysjqq") +
                    " (zh, pzxx) VALUES ('第一', '细节'), ('第二', NULL), ('第三', '末行')");
    CommunityDb db = openMain();
    ASSERT_TRUE(db.isOpen()) << db.lastError();
    // Two columns of one name: the first one wins.
    ASSERT_TRUE(db.execute(Statement("SELECT zh, pzxx, pzxx AS zh FROM ysjqq ORDER BY id")));
    CommunityResult result = db.storeResult();
    ASSERT_EQ(result.rowCount(), 3);
    result.firstRow();
    EXPECT_EQ(result.readField("zh"), "第一");
    EXPECT_EQ(result.readField("zh"), "第一") << "reading does not move the cursor";
    EXPECT_EQ(result.readField("pzxx"), "细节");
    EXPECT_EQ(result.readField("ZH"), "") << "names are compared exactly";
    EXPECT_EQ(result.readField("bpjg"), "") << "a column the result lacks";
    EXPECT_TRUE(result.nextRow());
    EXPECT_EQ(result.readField("zh"), "第二");
    EXPECT_EQ(result.readField("pzxx"), "") << "NULL";
    // With three rows, two nextRow calls reach the last row. A third call returns false and leaves
    // the cursor on the last row, and firstRow rewinds it.
    EXPECT_TRUE(result.nextRow());
    EXPECT_TRUE(result.nextRow());
    EXPECT_FALSE(result.nextRow()) << "already past the last row";
    EXPECT_EQ(result.readField("pzxx"), "末行") << "past the end the last row is read";
    result.firstRow();
    EXPECT_EQ(result.readField("zh"), "第一");

    // A failed statement sets Failed, keeps the server's message and leaves storeResult empty. The
    // next statement that runs resets both.
    EXPECT_FALSE(db.execute(Statement("SELECT * FROM no_such_table")));
    EXPECT_EQ(db.problem(), DbProblem::Failed);
    EXPECT_THAT(db.lastError(), HasSubstr("no_such_table"));
    EXPECT_TRUE(db.storeResult().empty());
    EXPECT_EQ(db.storeResult().rowCount(), 0);
    EXPECT_TRUE(db.execute(Statement("SELECT 1")));
    EXPECT_EQ(db.problem(), DbProblem::None) << "a statement that ran clears the last failure";
    EXPECT_EQ(db.lastError(), "");
}

// A server may run with backslash escapes off; the values and patterns mean the same there.
TEST_F(CommunityDbTest, ValuesAndPatternsMeanTheSameWhateverTheServersBackslashMode) {
    // The empty mode keeps backslash escapes on; the second mode turns them off. The table is
    // emptied in each pass, so each pass holds exactly the five rows inserted.
    for (const char* mode : {"", "NO_BACKSLASH_ESCAPES"}) {
        copy->admin.run("TRUNCATE " + copy->table("ysjqq"));
        CommunityDb db = openMain();
        ASSERT_TRUE(db.execute(Statement("SET SESSION sql_mode = '").text(mode).text("'"))) << db.lastError();
        for (const char* account : {"a\\b", "ab", "a_b", "it's", "縗'"}) {
            const Assignment row[] = {{"zh", account}};
            EXPECT_TRUE(db.insertRow("ysjqq", row)) << mode << " " << account << ": " << db.lastError();
        }
        struct Case {
            const char* pattern;
            std::vector<std::string> found;
        };
        // pattern() keeps the underscore a one-character wildcard, so "a_b" also matches "a\b" but
        // not "ab". Backslashes and quotes match literally, and 縗' is stored and found intact in
        // both modes.
        const Case cases[] = {{"a\\b", {"a\\b"}}, {"a_b", {"a\\b", "a_b"}}, {"'", {"it's", "縗'"}}, {"縗", {"縗'"}}};
        for (const Case& c : cases) {
            ASSERT_TRUE(db.execute(Statement("SELECT zh FROM ysjqq WHERE zh LIKE '%").pattern(c.pattern).text("%' ORDER BY id")))
                << mode << " " << c.pattern << ": " << db.lastError();
            CommunityResult result = db.storeResult();
            std::vector<std::string> found;
            // The loop stops once rowCount values are collected, so it never depends on nextRow's
            // return value at the last row.
            for (result.firstRow(); found.size() < static_cast<std::size_t>(result.rowCount()); result.nextRow())
                found.push_back(result.readField("zh"));
            EXPECT_EQ(found, c.found) << mode << " " << c.pattern;
        }
        EXPECT_EQ(copy->rowCount("ysjqq"), 5) << mode;
    }
}

TEST_F(CommunityDbTest, AConnectionThatCannotOpenFailsEveryOperationAndKeepsWhy) {
    SilentServer silent;
    struct Case {
        std::string what;
        DatabaseConfig config;
        DbProblem problem;
        std::string reason;
    };
    std::vector<Case> cases;
    const DatabaseConfig good = copy->config();
    // Each case copies the working configuration and changes one field. Port 1 has no listener,
    // and the missing database is named in the error.
    cases.push_back({"no host configured", good, DbProblem::NotConfigured, "database.host"});
    cases.back().config.host = "";
    cases.push_back({"no user configured", good, DbProblem::NotConfigured, "database.main_user"});
    cases.back().config.mainUser = "";
    cases.push_back({"nothing listens", good, DbProblem::Unreachable, "Can't connect to server on '127.0.0.1'"});
    cases.back().config.port = 1;
    cases.push_back({"wrong password", good, DbProblem::Unreachable, "Access denied for user"});
    cases.back().config.mainPassword = "wrong";
    cases.push_back({"no such database", good, DbProblem::Unreachable, "qxtpmd_missing"});
    cases.back().config.mainName = "qxtpmd_missing";
    // Accepts and never answers: the connect time-out bounds the handshake too.
    cases.push_back({"a silent server", good, DbProblem::Unreachable, "Lost connection"});
    // The silent server accepts connections but never answers. The one-second connect time-out
    // must also bound the handshake, or the open would hang.
    cases.back().config.port = silent.port();
    cases.back().config.connectTimeoutSeconds = 1;

    const Assignment row[] = {{"zh", "x"}};
    for (const Case& c : cases) {
        CommunityDb db = CommunityDb::open(c.config, CommunityLogin::Main);
        EXPECT_FALSE(db.isOpen()) << c.what;
        EXPECT_FALSE(db.execute(Statement("SELECT * FROM ysjww"))) << c.what;
        EXPECT_TRUE(db.storeResult().empty()) << c.what;
        EXPECT_EQ(db.storeResult().rowCount(), 0) << c.what;
        EXPECT_FALSE(db.insertRow("ysjww", row)) << c.what;
        // The reason it could not open outlives the operations that failed for it.
        EXPECT_EQ(db.problem(), c.problem) << c.what;
        EXPECT_THAT(db.lastError(), HasSubstr(c.reason)) << c.what;
    }
    // Only one connection reached the silent server, so the failing operations made no further
    // connection attempts, and nothing was inserted.
    EXPECT_EQ(silent.accepted(), 1);
    EXPECT_EQ(copy->rowCount("ysjww"), kAccountRows);
}

// A leaked client credential can add and read reports, nothing more.
TEST_F(CommunityDbTest, TheLoginsMayOnlyReadAndAddTheirOwnTables) {
    CommunityDb main = openMain();
    ASSERT_TRUE(main.isOpen()) << main.lastError();
    // Every statement that writes, changes the schema or reaches another database is refused with
    // "denied". copy->table names the private copy's own table.
    const char* refusedForMain[] = {"DELETE FROM ysjww",
                                    "UPDATE dpts SET dpmc = 'x'",
                                    "DROP TABLE ysjqq",
                                    "TRUNCATE ysjwx",
                                    "ALTER TABLE dpts ADD COLUMN x INT",
                                    "CREATE TABLE extra (x INT)",
                                    "SELECT * FROM qxtpmd.ysjww",
                                    "SELECT * FROM mysql.user"};
    for (const char* statement : refusedForMain) {
        EXPECT_FALSE(main.execute(Statement(statement))) << statement;
        EXPECT_THAT(main.lastError(), HasSubstr("denied")) << statement;
    }
    EXPECT_FALSE(main.execute(Statement("SELECT * FROM " + copy->table("sfst"))));

    // The video login may read sfst only. It cannot insert or delete there, and it cannot read
    // ysjww.
    CommunityDb video = CommunityDb::open(copy->config(), CommunityLogin::Video);
    ASSERT_TRUE(video.isOpen()) << video.lastError();
    EXPECT_TRUE(video.execute(Statement("SELECT * FROM sfst")));
    const Assignment row[] = {{"biaoti", "x"}};
    EXPECT_FALSE(video.insertRow("sfst", row));
    EXPECT_THAT(video.lastError(), HasSubstr("denied"));
    EXPECT_FALSE(video.execute(Statement("DELETE FROM sfst")));
    EXPECT_FALSE(video.execute(Statement("SELECT * FROM " + copy->table("ysjww"))));

    // The row counts confirm that none of the refused statements changed anything.
    EXPECT_EQ(copy->rowCount("ysjww"), kAccountRows);
    EXPECT_EQ(copy->rowCount("dpts"), kComplaintRows);
    EXPECT_EQ(copy->rowCount("sfst"), kVideoRows);
    EXPECT_EQ(copy->rowCount("ysjwx"), 18);
    EXPECT_EQ(copy->rowCount("ysjqq"), 15);
}

TEST(DateTimeTextTest, TheTimeGoesDownToItsLastPartThatIsNotZero) {
    struct Case {
        DateTime time;
        std::string text;
    };
    // Parts are printed up to the last one that is not zero. So 9:00:07 keeps 0分, and 0:30 prints
    // 0时.
    const Case cases[] = {
        {{2021, 3, 7, 0, 0, 0}, "2021年3月7日"},
        {{2021, 3, 7, 9, 0, 0}, "2021年3月7日9时"},
        {{2021, 3, 7, 9, 5, 0}, "2021年3月7日9时5分"},
        {{2021, 3, 7, 9, 0, 7}, "2021年3月7日9时0分7秒"},
        {{2021, 3, 7, 23, 59, 59}, "2021年3月7日23时59分59秒"},
        {{2024, 12, 31, 0, 30, 0}, "2024年12月31日0时30分"},
    };
    for (const Case& c : cases) EXPECT_EQ(dateTimeText(c.time), c.text);
}

class PublicIpTest : public DoubleTest {
protected:
    std::string lookup() {
        Config config = service().config();
        const PublicIpLookup found = lookupPublicIp(config, service().environment());
        // The answered flag is folded into the string so a single comparison checks both the flag
        // and the text.
        return (found.answered ? "answered:" : "no answer:") + found.text;
    }
};

TEST_F(PublicIpTest, TheTextBetweenTheCenterMarkersOfTheLookupPage) {
    EXPECT_EQ(lookup(), "answered:您的IP是：[127.0.0.1] 来自：本机回环地址");
    EXPECT_EQ(onlyRequest("ip_lookup").requestLine, "GET /ic.asp HTTP/1.1");
}

TEST_F(PublicIpTest, EmptyWhenThePageHasNoMarkersAndNoAnswerWhenItCannotBeReached) {
    FaultOptions page;
    page.body = "<html><body>1.2.3.4</body></html>";
    service().setFault("/ic.asp", "body", page);
    EXPECT_EQ(lookup(), "answered:");
    service().clearFaults();
    // An error status still counts as answered, with an empty address. Only a reset connection
    // gives no answer.
    service().setFault("/ic.asp", "status", FaultOptions{.status = 500});
    EXPECT_EQ(lookup(), "answered:") << "an error page is an answer without an address";
    service().clearFaults();
    service().setFault("/ic.asp", "reset");
    EXPECT_EQ(lookup(), "no answer:");

    Config none = service().config();
    none.hosts.ipLookup = "";
    // Requests are cleared first, so the empty-list check covers only the unconfigured lookup,
    // which answers with empty text.
    service().clearRequests();
    const PublicIpLookup unconfigured = lookupPublicIp(none, service().environment());
    EXPECT_TRUE(unconfigured.answered && unconfigured.text.empty());
    EXPECT_TRUE(service().requests("ip_lookup").empty()) << "no page configured, nothing asked";
}

// However long the page, the address stays short enough to store, and what was cut is said.
TEST_F(PublicIpTest, AnOverLongPageIsCutAndTheCutNamed) {
    struct Case {
        const char* name;
        std::string body;
        std::string text;
        std::vector<const char*> said;
    };
    const std::string padding(100 * 1024, ' ');
    const std::string longAddress(300, '9');
    // The page is read up to 65536 bytes and the address kept up to 255. Markers beyond the read
    // limit, or an address that ends beyond it, give an empty address and a note of the cut.
    const Case cases[] = {
        {"markers past the head", "<html>" + padding + "<center>1.2.3.4</center></html>", "", {"只读了前 65536 字节"}},
        {"an address that ends past the head", "<center>" + padding + "</center>", "", {"只读了前 65536 字节"}},
        {"a long address in a long page", "<center>" + longAddress + "</center>" + padding, longAddress.substr(0, 255),
         {"只读了前 65536 字节", "地址过长，只保存了前 255 字节"}},
        {"a short page with a long address", "<center>" + longAddress + "</center>", longAddress.substr(0, 255),
         {"地址过长，只保存了前 255 字节"}},
        {"a page of the usual size", "<center>1.2.3.4</center>", "1.2.3.4", {}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        FaultOptions page;
        page.body = one.body;
        service().setFault("/ic.asp", "body", page);
        const PublicIpLookup found = lookupPublicIp(service().config(), service().environment());
        EXPECT_TRUE(found.answered);
        EXPECT_EQ(found.text, one.text);
        // For a page of the usual size, nothing is cut and no note is given.
        if (one.said.empty()) EXPECT_EQ(found.cut, "");
        for (const char* said : one.said) EXPECT_THAT(found.cut, ::testing::HasSubstr(said));
        service().clearFaults();
    }
}

}  // namespace
}  // namespace qingsun::testing
