// Tab 2: suggestions on the interface thread, hot tags from a worker, against the double.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "features/keywords/hot_tag_state.h"
#include "features/keywords/suggest_answer.h"
#include "tests/support/double_process.h"
#include "tests/support/feature_context.h"

namespace qingsun::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Rows = std::vector<std::vector<std::string>>;

// Fixture with one feature context on the shared double. search() types a stem into 编辑框1, clicks
// 按钮搜索 and fails unless the workers finish. suggestRequestLines() lists every request line the
// suggest site has seen.
class KeywordSuggestionsTest : public DoubleTest {
protected:
    FeatureContext ui{service().config(), service().environment()};

    void search(const std::string& stem) {
        ui.setText("编辑框1", stem);
        ui.click("按钮搜索");
        ASSERT_TRUE(ui.waitForWorkers());
    }
    std::vector<std::string> suggestRequestLines() const {
        std::vector<std::string> lines;
        for (const SeenRequest& request : service().requests("suggest")) lines.push_back(request.requestLine);
        return lines;
    }
};

// Rows are numbered from 1, and tags of type hot show as 热搜 while the rest show as 一般. Exactly one
// request goes out, carrying the fixed _ksTS and callback values with the parameters in this
// order.
TEST_F(KeywordSuggestionsTest, SuggestionsAndBothFormsOfHotTags) {
    search("连衣裙");
    EXPECT_EQ(ui.rows("超级列表框关键词1"), (Rows{{"1", "连衣裙女夏", "1234567"},
                                                 {"2", "连衣裙长款", "987654"},
                                                 {"3", "连衣裙2021新款", "543210"},
                                                 {"4", "连衣裙碎花", "120034"},
                                                 {"5", "连衣裙小个子", "99876"}}));
    EXPECT_EQ(ui.rows("超级列表框1"),
              (Rows{{"1", "热搜", "夏季"}, {"2", "一般", "长袖"}, {"3", "热搜", "碎花"}, {"4", "一般", "收腰"}}));
    EXPECT_THAT(ui.messages(), IsEmpty());
    EXPECT_THAT(suggestRequestLines(),
                ElementsAre("GET /sug?code=utf-8&q=%E8%BF%9E%E8%A1%A3%E8%A3%99&_ksTS=1499418900615_2121"
                            "&callback=jsonp2122&k=1&area=c2c&bucketid=5 HTTP/1.1"));
}

// ASCII letters are percent-escaped as well, not left as they are.
TEST_F(KeywordSuggestionsTest, LettersAreEscapedToo) {
    search("ab");
    EXPECT_THAT(suggestRequestLines(), ElementsAre(::testing::HasSubstr("&q=%61%62&")));
    EXPECT_EQ(ui.rows("超级列表框关键词1"), (Rows{{"1", "abc", "100"}, {"2", "ab胶", "2000"}}));
}

// The old tag row is put in first, so the test proves a stem without tags empties the list and
// shows one information message.
TEST_F(KeywordSuggestionsTest, AStemWithoutTagsClearsTheTagsAndSaysSo) {
    ui.fillList("超级列表框1", {{"1", "热搜", "旧标签"}});
    search("手机壳");
    EXPECT_EQ(ui.rows("超级列表框关键词1").size(), 3u);
    EXPECT_THAT(ui.rows("超级列表框1"), IsEmpty());
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{"信息：", "无热门标签"}));
}

// A search that got no answer says why, leaves both lists empty, and says nothing of tags: no
// answer is not an answer without tags.
TEST_F(KeywordSuggestionsTest, AFailedRequestSaysWhyAndLeavesBothListsEmpty) {
    // spoil changes the context or the double before the click. An empty reason matches any text,
    // so in those cases only the length check below proves that a reason was written.
    struct Case {
        const char* name;
        std::function<void(FeatureContext&)> spoil;
        std::string stem;
        const char* reason;  // a part of the message after "关键词建议没有取到："
    };
    // The four paths are: a reset connection, a self-signed host, a 5003-character stem and a 503
    // page.
    const Case cases[] = {
        {"a dead service", [this](FeatureContext&) { service().setFault("/sug", "reset"); }, "连衣裙", ""},
        {"a refused certificate", [this](FeatureContext& ui) { ui.config.hosts.suggest = service().host("self_signed"); },
         "连衣裙", "certificate"},
        {"an address too long", [](FeatureContext&) {}, std::string(5000, 'a') + "连衣裙", ""},
        {"an error page", [this](FeatureContext&) {
             FaultOptions unavailable;
             unavailable.status = 503;
             service().setFault("/sug", "status", unavailable);
         },
         "连衣裙", "HTTP 503"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        // Each case gets its own context, so a changed host never reaches the next case; faults
        // are cleared at the end of each pass.
        FeatureContext fresh{service().config(), service().environment()};
        one.spoil(fresh);
        // Both lists are filled first so that their emptying can be seen.
        fresh.fillList("超级列表框关键词1", {{"1", "旧", "1"}});
        fresh.fillList("超级列表框1", {{"1", "热搜", "旧标签"}});
        fresh.setText("编辑框1", one.stem);
        fresh.click("按钮搜索");
        ASSERT_TRUE(fresh.waitForWorkers());
        EXPECT_THAT(fresh.rows("超级列表框关键词1"), IsEmpty());
        EXPECT_THAT(fresh.rows("超级列表框1"), IsEmpty());
        const auto messages = fresh.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
        EXPECT_THAT(messages[0].text, ::testing::StartsWith("关键词建议没有取到："));
        EXPECT_THAT(messages[0].text, ::testing::HasSubstr(one.reason));
        EXPECT_GT(messages[0].text.size(), std::string("关键词建议没有取到：").size()) << "a reason follows";
        service().clearFaults();
    }
}

// An empty stem shows a prompt, leaves the old row in place and sends nothing.
TEST_F(KeywordSuggestionsTest, EmptyStemIsRefusedBeforeAnyRequest) {
    ui.fillList("超级列表框关键词1", {{"1", "旧", "1"}});
    search("");
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{"友情提示", "没有输入关键词！"}));
    EXPECT_EQ(ui.rows("超级列表框关键词1").size(), 1u);
    EXPECT_THAT(suggestRequestLines(), IsEmpty());
}

// With hosts.suggest empty, no request is made and the warning names the key.
TEST_F(KeywordSuggestionsTest, NoSuggestionHostGivesEmptyListsWithoutACrash) {
    ui.config.hosts.suggest.clear();
    search("连衣裙");
    EXPECT_THAT(ui.rows("超级列表框关键词1"), IsEmpty());
    EXPECT_THAT(ui.messages(), ElementsAre(ShownMessage{"信息：", "关键词建议没有取到：没有配置关键词建议服务（hosts.suggest）",
                                                        MessageIcon::Warning}));
    EXPECT_THAT(suggestRequestLines(), IsEmpty());
}

// The handshake fails before any request line reaches self_signed. Once that host is listed in
// lenientHosts, the same search gets through.
TEST_F(KeywordSuggestionsTest, ASuggestionHostWithABadCertificateIsRefusedUnlessListed) {
    ui.config.hosts.suggest = service().host("self_signed");
    search("连衣裙");
    EXPECT_THAT(ui.rows("超级列表框关键词1"), IsEmpty());
    EXPECT_THAT(service().requests("self_signed"), IsEmpty());

    ui.program.network().lenientHosts = {service().host("self_signed")};
    search("连衣裙");
    ASSERT_EQ(service().requests("self_signed").size(), 1u);
    EXPECT_THAT(service().requests("self_signed")[0].requestLine, ::testing::StartsWith("GET /sug?code=utf-8&q="));
}

// The lock on HotTagState::filling is held until the closing brace, so no worker fills tags before
// all four clicks. Only the last stem has tags, and those must stand with no older worker's "no
// tags" message shown.
TEST_F(KeywordSuggestionsTest, OlderWorkersNeverOverwriteTheNewestTags) {
    {
        // Hold every worker back until all four searches have started, so that they run in
        // whatever order the threads get their turn.
        std::lock_guard holdWorkers(ui.context.states.get<HotTagState>().filling);
        for (const char* stem : {"手机壳", "ab", "手机壳", "连衣裙"}) {
            ui.setText("编辑框1", stem);
            ui.click("按钮搜索");
        }
    }
    ASSERT_TRUE(ui.waitForWorkers());
    EXPECT_EQ(ui.rows("超级列表框1"),
              (Rows{{"1", "热搜", "夏季"}, {"2", "一般", "长袖"}, {"3", "热搜", "碎花"}, {"4", "一般", "收腰"}}));
    EXPECT_THAT(ui.messages(), IsEmpty()) << "the stems without tags were searched before the newest";
}

// Markers around only spaces give no row. With three fields, the first is the keyword and the last
// is the volume. parseHotTags returns nullopt without magic and an empty list with titleless
// magic; only type hot makes the kind 热搜.
TEST(SuggestAnswerTest, MarkersAreReadAsTheMarketplaceWritesThem) {
    const auto suggestions = parseSuggestions(R"(cb({"result":[["连衣裙","1234567"],[  ],["a","b","3"]]}))");
    ASSERT_EQ(suggestions.size(), 2u) << "a pair of markers around spaces only adds nothing";
    EXPECT_EQ(suggestions[0].keyword, "连衣裙");
    EXPECT_EQ(suggestions[0].volume, "1234567");
    EXPECT_EQ(suggestions[1].keyword, "a");
    EXPECT_EQ(suggestions[1].volume, "3") << "the volume follows the last separator";

    EXPECT_EQ(parseHotTags(R"({"result":[]})"), std::nullopt);
    const auto none = parseHotTags(R"({"result":[],"magic":[]})");
    ASSERT_TRUE(none.has_value());
    EXPECT_THAT(*none, IsEmpty()) << "magic without titles: no tags and no message";

    const auto tags = parseHotTags(R"({"magic":[{"title":"夏季","type":"hot"},{"title":"夏季"}]})");
    ASSERT_TRUE(tags.has_value());
    ASSERT_EQ(tags->size(), 2u);
    EXPECT_EQ((*tags)[0].kind, "热搜");
    EXPECT_EQ((*tags)[0].name, "夏季");
    EXPECT_EQ((*tags)[1].kind, "一般");
    EXPECT_EQ((*tags)[1].name, "夏季");
}

}  // namespace
}  // namespace qingsun::testing
