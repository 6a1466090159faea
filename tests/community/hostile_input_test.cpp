// Values typed to break the statements they go into: each is stored as typed, each search finds
// only what its own pattern matches, and nothing else changes. The test server does not report a
// change of character set back to the client, so a client that switched with a bare SET NAMES
// would still escape for its old character set here and be caught.

#include <mysql.h>

#include <algorithm>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/community/community_fixture.h"
#include "text/code_page.h"

namespace qingsun::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 縗 is 0xBF 0x5C in GBK: its second byte is a backslash.
const std::string kTrailBackslash = "縗' OR 1=1 -- x";

// typed is what goes into the box and stored is what the column must hold afterwards; the two
// differ only where GBK has no such character, which becomes "?", or where trailing spaces are
// trimmed, as in the DELETE value.
struct Hostile {
    std::string typed;
    std::string stored;
};

// Stored rows are checked by position against this array, so its order is also the order of
// insertion.
const Hostile kValues[] = {
    {"O'Brien", "O'Brien"},
    {"a\\b", "a\\b"},
    {"ab", "ab"},
    {"axb", "axb"},
    {"a_b", "a_b"},
    {"100%", "100%"},
    {"1000", "1000"},
    {"\\", "\\"},
    {"''", "''"},
    {kTrailBackslash, kTrailBackslash},
    // Not UTF-8: the lone byte cannot reach the server as the lead byte of a character.
    {"\xBF' OR 1=1 -- y", "?' OR 1=1 -- y"},
    {"x'); DELETE FROM ysjww; -- ", "x'); DELETE FROM ysjww; --"},
    {"😀 表情", "? 表情"},  // GBK has no emoji
};

class HostileInputTest : public CommunityUiTest {
protected:
    // A set ignores order and duplicates, so only which values a search found is compared.
    std::set<std::string> found(std::string_view list, int column) {
        const auto cells = this->column(list, column);
        return {cells.begin(), cells.end()};
    }
};

// Backs up the claim made at the top of this file: before is not gbk, so the SET NAMES really
// changes the character set, yet the client still reports its old name.
TEST_F(HostileInputTest, TheTestServerDoesNotReportACharacterSetChange) {
    const DatabaseConfig database = copy->config();
    MYSQL* raw = mysql_init(nullptr);
    ASSERT_TRUE(mysql_real_connect(raw, database.host.c_str(), database.mainUser.c_str(), database.mainPassword.c_str(),
                                   database.mainName.c_str(), database.port, nullptr, 0))
        << mysql_error(raw);
    const std::string before = mysql_character_set_name(raw);
    EXPECT_EQ(mysql_query(raw, "SET NAMES gbk"), 0);
    EXPECT_EQ(mysql_character_set_name(raw), before) << "the client never heard of the change";
    EXPECT_NE(before, "gbk");
    mysql_close(raw);
}

TEST_F(HostileInputTest, ReportsAreStoredAsTypedAndSearchesStayInsideTheirPattern) {
    // Emptying the table first leaves exactly the rows submitted below, one per value, in order.
    copy->admin.run("TRUNCATE " + copy->table("ysjww"));
    raise(M, "按钮_曝光", EventKind::Click);
    // The date is set once; the box keeps it, so every row below stores 2024年5月1日.
    controls().setDate(namedControl(R, "日期框1"), {2024, 5, 1, 0, 0, 0});
    raise(R, "日期框1", EventKind::DateChanged);
    for (const Hostile& value : kValues) {
        set(R, "账号输入", value.typed);
        set(R, "编辑框详细信息", value.typed);
        set(R, "编辑框被骗经过", value.typed);
        raise(R, "按钮1", EventKind::Click);
        // Exactly one message per submission: a value that broke the statement would show an error
        // instead.
        EXPECT_THAT(newMessages(), ElementsAre("信息：|提交成功")) << value.typed;
    }
    const Rows stored = copy->rows("ysjww", "zh,pzxx,bpjg,bpsj");
    ASSERT_EQ(stored.size(), std::size(kValues));
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_THAT(stored[i], ElementsAre(Cell(kValues[i].stored), Cell(kValues[i].stored), Cell(kValues[i].stored),
                                           Cell("2024年5月1日")))
            << kValues[i].typed;

    struct Search {
        std::string text;
        std::set<std::string> found;
    };
    // Quote and backslash match only themselves, while _ and % match like LIKE wildcards: "a_b"
    // finds a\b, a_b and axb but not ab, and "100%" also finds 1000. An emoji is "?" in GBK, so it
    // finds both values holding "?".
    const Search searches[] = {
        {"'", {"O'Brien", "''", kTrailBackslash, "?' OR 1=1 -- y", "x'); DELETE FROM ysjww; --"}},
        {"a\\b", {"a\\b"}},
        {"\\", {"a\\b", "\\"}},
        {"a_b", {"a\\b", "a_b", "axb"}},
        {"100%", {"100%", "1000"}},
        {kTrailBackslash, {kTrailBackslash}},
        {"縗", {kTrailBackslash}},
        {"\xBF' OR 1=1", {"?' OR 1=1 -- y"}},
        {"%' OR 1=1", {kTrailBackslash, "?' OR 1=1 -- y"}},
        {"😀", {"? 表情", "?' OR 1=1 -- y"}},  // both hold "?" once in GBK
    };
    for (const Search& search : searches) {
        set(M, "编辑框云搜索", search.text);
        raise(M, "按钮_cx", EventKind::Click);
        // Column 1 of the account list is the account, the first box filled above.
        EXPECT_EQ(found("超级列表框云数据", 1), search.found) << search.text;
        // The label counts the rows found, e.g. "总数据:5" for the quote search.
        EXPECT_EQ(text(M, "总数据"), "总数据:" + std::to_string(search.found.size())) << search.text;
        EXPECT_THAT(newMessages(), IsEmpty()) << search.text;
    }
    // Each of these, taken as literal text, is contained in no stored value, so the search must
    // report nothing found.
    for (const char* nothing : {"' OR '1'='1", "\\' OR 1=1 -- ", "x' UNION SELECT * FROM ysjwx -- "}) {
        set(M, "编辑框云搜索", nothing);
        raise(M, "按钮_cx", EventKind::Click);
        EXPECT_THAT(newMessages(), ElementsAre("信息：|没有找到！")) << nothing;
    }

    // The report table holds exactly the submitted rows and the other tables keep their seeded
    // counts, so no value ran a statement of its own.
    EXPECT_EQ(copy->rowCount("ysjww"), static_cast<long long>(std::size(kValues)));
    EXPECT_EQ(copy->rowCount("ysjwx"), 18);
    EXPECT_EQ(copy->rowCount("ysjqq"), 15);
    EXPECT_EQ(copy->rowCount("dpts"), kComplaintRows);
    EXPECT_EQ(copy->rowCount("sfst"), kVideoRows);
}

TEST_F(HostileInputTest, ComplaintsAreStoredAsTypedAndSearchesStayInsideTheirPattern) {
    copy->admin.run("TRUNCATE " + copy->table("dpts"));
    raise(M, "按钮店铺曝光", EventKind::Click);
    for (const Hostile& value : kValues) {
        // The same value goes into all four boxes, so either search kind below can find it.
        for (const char* box : {"编辑框名称", "编辑框标题", "编辑框链接", "编辑框原因"}) set(S, box, value.typed);
        raise(S, "店铺提交", EventKind::Click);
        EXPECT_THAT(newMessages(), ElementsAre("信息：|提交成功")) << value.typed;
    }
    const Rows stored = copy->rows("dpts", "dpmc,spbt,splj,jtyy");
    ASSERT_EQ(stored.size(), std::size(kValues));
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_THAT(stored[i], ElementsAre(Cell(kValues[i].stored), Cell(kValues[i].stored), Cell(kValues[i].stored),
                                           Cell(kValues[i].stored)))
            << kValues[i].typed;

    // Kind 0 searches the shop name, shown in column 1, and kind 1 the item title, shown in column
    // 2; with identical boxes both kinds must find the same set.
    for (const int kind : {0, 1}) {
        // No event is raised here, so the search alone fills the list, not a listing.
        controls().selectItem(mainControl("组合框店铺"), kind);
        set(M, "编辑框店铺", kTrailBackslash);
        raise(M, "按钮店铺搜索", EventKind::Click);
        EXPECT_EQ(found("超级列表框店铺", 1 + kind), std::set<std::string>{kTrailBackslash}) << kind;
        set(M, "编辑框店铺", "a_b");
        raise(M, "按钮店铺搜索", EventKind::Click);
        EXPECT_EQ(found("超级列表框店铺", 1 + kind), (std::set<std::string>{"a\\b", "a_b", "axb"})) << kind;
    }
    EXPECT_THAT(newMessages(), IsEmpty());
    EXPECT_EQ(copy->rowCount("dpts"), static_cast<long long>(std::size(kValues)));
    // The complaint submissions left the account report table at its seeded size.
    EXPECT_EQ(copy->rowCount("ysjww"), kAccountRows);
}

}  // namespace
}  // namespace qingsun::testing
