// Tabs 3 and 4 through the program's headless driver, with the real web engine offscreen
// against the double's reputation service.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "tests/support/controls_contract.h"
#include "tests/support/headless_double_test.h"

namespace qingsun::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kProfileLabels[] = {"透明标签名字",     "透明标签会员等级", "透明标签实名认证", "透明标签所在地区",
                                          "透明标签注册时间", "透明标签最后登陆", "透明标签店铺信息", "透明标签卖家出单数",
                                          "透明标签买家信用", "透明标签每周平均", "透明标签账号等级", "透明标签卖家等级",
                                          "透明标签男号女号", "透明标签活跃度",   "透明标签活跃等级", "透明标签好评率",
                                          "透明标签终结"};

class HeadlessLookupsTest : public HeadlessDoubleTest {
protected:
    void SetUp() override {
        HeadlessDoubleTest::SetUp();
        // The engine's profile lives under the data folder; each test keeps its own.
        ::setenv("XDG_DATA_HOME", makeTemporaryFolder("browser-data").c_str(), 1);
    }

    // The actions that query an account and print all seventeen labels.
    static std::vector<std::string> queryAccount(const std::string& account) {
        std::vector<std::string> actions = {"--set", "编辑框_信誉=" + account, "--click", "按钮1"};
        for (const char* label : kProfileLabels) actions.insert(actions.end(), {"--dump", label});
        return actions;
    }

    std::vector<SeenRequest> posts() const {
        std::vector<SeenRequest> seen;
        for (SeenRequest& request : service().requests("reputation"))
            if (request.requestLine.starts_with("POST ")) seen.push_back(std::move(request));
        return seen;
    }

    // The configuration with the reputation service moved ("127.0.0.1:1": nobody listens there;
    // "": switched off).
    void moveService(const std::string& host) {
        std::ifstream in(configFile);
        std::stringstream text;
        text << in.rdbuf();
        const std::string moved =
            std::regex_replace(text.str(), std::regex("reputation = \"[^\"]*\""), "reputation = \"" + host + "\"");
        std::ofstream(configFile) << moved;
    }

    // An account query and a listing query, each followed by what its tab shows.
    static std::vector<std::string> queryBoth(const std::string& account, const std::string& item) {
        std::vector<std::string> actions = queryAccount(account);
        actions.insert(actions.end(), {"--set", "编辑框产品链接=" + item, "--click", "按钮_ww1", "--dump", "透明标签bt",
                                       "--dump", "透明标签创建时间", "--dump", "透明标签上架时间", "--dump", "透明标签下架时间",
                                       "--dump", "图片框图片"});
        return actions;
    }

    // What both tabs show when a lookup read nothing: the labels' own captions, no picture, and
    // what happened in the verdict and title labels.
    static std::string nothingRead(const std::string& verdict, const std::string& title) {
        return "买家账号：\n会员等级：\n实名认证：\n所在地区：\n注册时间：\n最后登陆：\n店铺信息：\n卖家出单数：\n"
               "买家信用：\n每周平均：\n账号等级：\n卖家等级：\n男号女号：\n活跃度：\n活跃等级：\n好评率：\n" +
               verdict + "\n" + title + "\n创建时间：\n上架时间：\n下架时间：\n0\n";
    }
};

// A fault of the reputation service for the one request it meets: a status, or a body answered
// with 200 when the status is 0.
FaultOptions once(int status, std::string body = {}) {
    FaultOptions options;
    options.site = "reputation";
    options.status = status;
    options.times = 1;
    options.body = std::move(body);
    return options;
}

std::string headerValue(const SeenRequest& request, std::string_view name) {
    for (const std::string& line : request.headerLines)
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == ':')
            return line.substr(name.size() + 2);
    return {};
}

TEST_F(HeadlessLookupsTest, ASafeAccountFillsEveryLabelWithThePagesCookieSent) {
    const auto result = run(queryAccount("tb_safe_buyer"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "淘宝买家：tb_safe_buyer\n账号等级：3级\n实名认证.已经实名认证\n账号注册地：浙江省杭州市\n"
              "账号注册时间：\r\n2012-05-01 10:20:30\n最后登录时间：\r\n2021-03-07 09:00:00\n店铺信息：非店铺号\n"
              "卖出单数：0单\n买家信用：1520单\n每周平均：0点\n买家等级：6是钻号\n卖家等级：非卖家\n男号女号：女号\n"
              "活跃度：3200点\n活跃等级：5\n购买好评率：99.5%\n该账号安全\n");

    // The engine loaded the service's page, whose script set a cookie; the query carried it.
    std::vector<std::string> pages;
    for (const SeenRequest& request : service().requests("reputation")) pages.push_back(request.requestLine);
    EXPECT_THAT(pages, ::testing::Contains(StartsWith("GET /credit2 ")));
    const std::vector<SeenRequest> sent = posts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].requestLine, "POST /credit2/index/get HTTP/1.1");
    EXPECT_EQ(sent[0].body, "account=tb%5Fsafe%5Fbuyer") << "only letters, digits, '-' and '.' stay as they are";
    const std::string cookie = headerValue(sent[0], "Cookie");
    EXPECT_THAT(cookie, HasSubstr("qs_token="));
    EXPECT_THAT(cookie, HasSubstr("qs_sid="));
    const std::string host = service().host("reputation");
    EXPECT_EQ(headerValue(sent[0], "Host"), host);
    EXPECT_EQ(headerValue(sent[0], "Origin"), "https://" + host);
    EXPECT_EQ(headerValue(sent[0], "Referer"), "https://" + host + "/credit2");
    EXPECT_EQ(headerValue(sent[0], "X-Requested-With"), "XMLHttpRequest");
    EXPECT_EQ(headerValue(sent[0], "Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8");
}

// One run queries the accounts one after another, so a verdict never stays from the account
// before it: the account rated exactly 98 follows a safe one.
TEST_F(HeadlessLookupsTest, EachAccountGetsItsOwnVerdictAndLabels) {
    struct Row {
        std::string account;
        std::vector<std::string> expected;  // 会员等级, 店铺信息, 账号等级, 卖家等级, 终结
    };
    const std::vector<Row> rows = {
        {"tb_safe_buyer", {"账号等级：3级", "店铺信息：非店铺号", "买家等级：6是钻号", "卖家等级：非卖家", "该账号安全"}},
        {"tb_rate_98", {"账号等级：1级", "店铺信息：非店铺号", "买家等级：4颗心", "卖家等级：0", "该账号不安全"}},
        {"淘宝用户甲", {"账号等级：5级", "店铺信息：开过店铺", "买家等级：5颗心", "卖家等级：3", "该账号安全"}},
        {"tb_busy_buyer", {"账号等级：2级", "店铺信息：曾经开过店铺", "买家等级：7是钻号", "卖家等级：2", "该账号危险"}},
        {"tb_risky", {"账号等级：普通会员", "店铺信息：曾经开过店铺", "买家等级：2颗心", "卖家等级：非卖家", "该账号不安全"}},
        {"tb_low_rate", {"账号等级：0级", "店铺信息：非店铺号", "买家等级：3颗心", "卖家等级：非卖家", "该账号不安全"}},
    };
    std::vector<std::string> actions;
    std::vector<std::string> expected;
    for (const Row& row : rows) {
        actions.insert(actions.end(), {"--set", "编辑框_信誉=" + row.account, "--click", "按钮1"});
        for (const char* label : {"透明标签会员等级", "透明标签店铺信息", "透明标签账号等级", "透明标签卖家等级", "透明标签终结"})
            actions.insert(actions.end(), {"--dump", label});
        expected.insert(expected.end(), row.expected.begin(), row.expected.end());
    }
    const auto result = run(actions);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(outputLines(result.out), expected);
    // The Chinese account went out as UTF-8 escapes.
    const std::vector<SeenRequest> sent = posts();
    ASSERT_EQ(sent.size(), rows.size());
    EXPECT_EQ(sent[2].body, "account=%E6%B7%98%E5%AE%9D%E7%94%A8%E6%88%B7%E7%94%B2");
}

// Where nothing was read, neither tab shows a verdict, a "not" or a time: they say what
// happened. The service down or switched off, each in a run of its own.
TEST_F(HeadlessLookupsTest, AServiceThatIsNotThereIsSaidInsteadOfAVerdict) {
    const struct {
        std::string host;
        std::string said;
    } cases[] = {
        {"", "没有配置信誉服务"},
        {"127.0.0.1:1", "查询失败：连接不上信誉服务 127.0.0.1:1"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.host);
        moveService(row.host);
        const auto result = run(queryBoth("tb_safe_buyer", "520000000001"));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, nothingRead(row.said, row.said));
        EXPECT_THAT(result.err, ::testing::Not(HasSubstr("\t"))) << "the labels say it; no message box";
    }
}

// A service that answers, but not with the data: each query of one run meets one answer (the
// faults wait in order for the first three), and a safe verdict never stands for the account
// after it.
TEST_F(HeadlessLookupsTest, AnAnswerWithoutTheDataIsSaidInsteadOfAVerdict) {
    const struct {
        const char* kind;
        FaultOptions options;
        std::string account, said, realName;
    } cases[] = {
        {"status", once(403), "tb_safe_buyer",
         "查询失败：信誉服务拒绝了请求（HTTP 403）", "实名认证："},
        {"body", once(0, "<html><body>维护中</body></html>"), "tb_safe_buyer",
         "查询失败：信誉服务的回答不是预期的数据", "实名认证："},
        {"body", once(0, "{\"code\":500,\"msg\":\"\\u7cfb\\u7edf\\u7e41\\u5fd9\"}"),
         "tb_safe_buyer", "查询失败：信誉服务回答“系统繁忙”（代码 500）", "实名认证："},
        {nullptr, {}, "tb_safe_buyer", "该账号安全", "实名认证.已经实名认证"},
        {nullptr, {}, "tb_nobody_knows", "查无此账号", "实名认证："},
        {nullptr, {}, "", "查无此账号", "实名认证："},
    };
    std::vector<std::string> actions;
    std::vector<std::string> expected;
    for (const auto& row : cases) {
        if (row.kind) service().setFault("/credit2/index/get", row.kind, row.options);
        actions.insert(actions.end(), {"--set", "编辑框_信誉=" + row.account, "--click", "按钮1", "--dump", "透明标签终结",
                                       "--dump", "透明标签实名认证"});
        expected.push_back(row.said);
        expected.push_back(row.realName);
    }
    const auto result = run(actions);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(outputLines(result.out), expected);
    EXPECT_EQ(posts().size(), std::size(cases));
}

// Tab 4 the same way: an id the service does not list, a refusal and a broken answer.
TEST_F(HeadlessLookupsTest, AListingThatWasNotReadIsSaid) {
    service().setFault("/shelf/index/get", "status", once(403));
    service().setFault("/shelf/index/get", "body", once(0, "{\"code\":200}"));
    std::vector<std::string> actions;
    for (const char* item : {"520000000001", "520000000001", "599999999999", "520000000001"})
        actions.insert(actions.end(), {"--set", std::string("编辑框产品链接=") + item, "--click", "按钮_ww1", "--dump",
                                       "透明标签bt", "--dump", "透明标签创建时间", "--dump", "图片框图片"});
    const auto result = run(actions);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(outputLines(result.out),
                ElementsAre("查询失败：信誉服务拒绝了请求（HTTP 403）", "创建时间：", "0",
                            "查询失败：信誉服务回答（代码 200）", "创建时间：", "0",
                            "查无此商品", "创建时间：", "0",
                            "商品标题：夏季新款碎花连衣裙女", "创建时间：2019-3-08 07:06:40", "781 40x40"));
}

TEST_F(HeadlessLookupsTest, ListingTimesTitleAndPictureOfBothStampLengths) {
    // The 13-digit stamps are shown in the computer's own zone, the program's TZ.
    const char* zone = std::getenv("TZ");
    const std::optional<std::string> previousZone = zone ? std::optional<std::string>(zone) : std::nullopt;
    ::setenv("TZ", "UTC0", 1);
    const auto result =
        run({"--set", "编辑框产品链接=520000000001", "--click", "按钮_ww1", "--dump", "透明标签bt", "--dump", "透明标签创建时间",
             "--dump", "透明标签上架时间", "--dump", "透明标签下架时间", "--dump", "图片框图片",
             "--set", "编辑框产品链接=530000000001", "--click", "按钮_ww1", "--dump", "透明标签创建时间", "--dump", "图片框图片"});
    if (previousZone) ::setenv("TZ", previousZone->c_str(), 1);
    else ::unsetenv("TZ");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(outputLines(result.out),
                ElementsAre("商品标题：夏季新款碎花连衣裙女", "创建时间：2019-3-08 07:06:40", "上架时间：2019-3-08 08:06:40",
                            "下架时间：2019-3-15 08:06:40", "781 40x40", "创建时间：2019-3-7 23:06:40", "722 40x40"));
    const std::vector<SeenRequest> sent = posts();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].requestLine, "POST /shelf/index/get HTTP/1.1");
    EXPECT_EQ(sent[0].body, "pattern=1&wwid=&goodid=520000000001&page=1");
    EXPECT_THAT(headerValue(sent[0], "Cookie"), HasSubstr("qs_token="));
    EXPECT_EQ(headerValue(sent[0], "Referer"), "https://" + service().host("reputation") + "/credit2");
    // The picture came from the address the answer gave, with "https:" put in front.
    EXPECT_THAT(service().requests("static").back().requestLine, StartsWith("GET /img/b.jpg "));
}

TEST_F(HeadlessLookupsTest, AnItemIdTypedWithSpacesIsSentAsTyped) {
    const auto result = run({"--set", "编辑框产品链接= 520000000001 ", "--click", "按钮_ww1", "--dump", "透明标签bt",
                             "--dump", "图片框图片"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(outputLines(result.out), ElementsAre("查无此商品", "0"));
    const std::vector<SeenRequest> sent = posts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, "pattern=1&wwid=&goodid= 520000000001 &page=1");
}

}  // namespace
}  // namespace qingsun::testing
