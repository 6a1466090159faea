#include "settings/config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace qingsun {
namespace {

using ::testing::HasSubstr;

ConfigLoad parse(const std::string& text) { return parseConfigText(text, "/etc/q/config.toml", "/etc/q"); }

TEST(ConfigTest, AFullFileFillsEveryField) {
    const ConfigLoad load = parse(R"(
[hosts]
search = "s.example.com"
suggest = "127.0.0.1:8443"
item_taobao = "item.example.com"
review_taobao = "rate.example.com"
review_tmall = "rate.example.net"
reputation = "[::1]:9000"
maker = "maker.example.com:8080"
ip_lookup = "ip.example.com"
[tls]
ca_file = "certs/ca.pem"
lenient_hosts = ["Self.Example.com:8443", "[::1]:443"]
[review]
token = "120%23abc"
[database]
host = "db.example.com"
port = 3307
main_user = "mu"
main_password = "mp"
main_name = "mn"
video_user = "vu"
video_password = "vp"
video_name = "vn"
connect_timeout_s = 5
[output]
dir = "/srv/out"
)");
    ASSERT_TRUE(load.config) << load.error;
    const Config& config = *load.config;
    EXPECT_EQ(config.hosts.search, "s.example.com");
    EXPECT_EQ(config.hosts.suggest, "127.0.0.1:8443");
    EXPECT_EQ(config.hosts.itemTaobao, "item.example.com");
    EXPECT_EQ(config.hosts.reviewTaobao, "rate.example.com");
    EXPECT_EQ(config.hosts.reviewTmall, "rate.example.net");
    EXPECT_EQ(config.hosts.reputation, "[::1]:9000");
    EXPECT_EQ(config.hosts.maker, "maker.example.com:8080");
    EXPECT_EQ(config.hosts.ipLookup, "ip.example.com");
    EXPECT_EQ(config.tls.caFile, "/etc/q/certs/ca.pem");  // relative to the file's folder
    EXPECT_EQ(config.tls.lenientHosts, (std::vector<std::string>{"Self.Example.com:8443", "[::1]:443"}));
    EXPECT_EQ(config.review.token, "120%23abc");
    EXPECT_EQ(config.database.host, "db.example.com");
    EXPECT_EQ(config.database.port, 3307);
    EXPECT_EQ(config.database.mainUser, "mu");
    EXPECT_EQ(config.database.mainPassword, "mp");
    EXPECT_EQ(config.database.mainName, "mn");
    EXPECT_EQ(config.database.videoUser, "vu");
    EXPECT_EQ(config.database.videoPassword, "vp");
    EXPECT_EQ(config.database.videoName, "vn");
    EXPECT_EQ(config.database.connectTimeoutSeconds, 5);
    EXPECT_EQ(config.output.dir, "/srv/out");
}

TEST(ConfigTest, AnEmptyFileGivesEmptyHostsAndTheDefaults) {
    const ConfigLoad load = parse("");
    ASSERT_TRUE(load.config) << load.error;
    EXPECT_EQ(load.config->hosts.search, "");
    EXPECT_EQ(load.config->tls.caFile, "");
    EXPECT_EQ(load.config->database.port, 3306);
    EXPECT_EQ(load.config->database.connectTimeoutSeconds, 10);
}

struct Refusal {
    std::string text;
    std::string line;  // ":N:" in the message
    std::string key;
};

TEST(ConfigTest, AMalformedFileIsRefusedNamingFileLineAndKey) {
    const std::vector<Refusal> cases = {
        {"[hosts]\nsearch = \"a\"\nsuggest = \"b\n", ":3:", "hosts.suggest"},          // unterminated text
        {"[hosts]\n\nsearch = s.example.com\n", ":3:", "hosts.search"},                // no quotes
        {"[hosts]\nserch = \"x\"\n", ":2:", "hosts.serch"},                            // unknown key
        {"[host]\nsearch = \"x\"\n", ":1:", "host"},                                   // unknown table
        {"[hosts]\nsearch = \"https://s.example.com\"\n", ":2:", "hosts.search"},     // a scheme
        {"[hosts]\nmaker = \"m.example.com/yz\"\n", ":2:", "hosts.maker"},            // a path
        {"[hosts]\nmaker = \"m.example.com:99999\"\n", ":2:", "hosts.maker"},         // a port out of range
        {"[database]\nport = \"3306\"\n", ":2:", "database.port"},                     // wrong type
        {"[database]\nconnect_timeout_s = 0\n", ":2:", "database.connect_timeout_s"},  // out of range
        {"hosts = 1\n", ":1:", "hosts"},                                               // not a table
        {"[review]\ntoken = 5\n", ":2:", "review.token"},
        {"[tls]\nlenient_hosts = \"a.com:443\"\n", ":2:", "tls.lenient_hosts"},       // not an array
        {"[tls]\nlenient_hosts = [\n  \"a.com:443\",\n  \"b.com\"\n]\n", ":4:", "tls.lenient_hosts"},  // no port
        {"[tls]\nlenient_hosts = [\"[::1]\"]\n", ":2:", "tls.lenient_hosts"},
        {"[tls]\nlenient_hosts = [\"https://a.com:443\"]\n", ":2:", "tls.lenient_hosts"},
        {"[tls]\nlenient_hosts = [\"a.com:0\"]\n", ":2:", "tls.lenient_hosts"},
        {"[tls]\nlenient_hosts = [443]\n", ":2:", "tls.lenient_hosts"},
    };
    for (const Refusal& refusal : cases) {
        const ConfigLoad load = parse(refusal.text);
        EXPECT_FALSE(load.config) << refusal.text;
        EXPECT_THAT(load.error, HasSubstr("/etc/q/config.toml" + refusal.line)) << refusal.text;
        EXPECT_THAT(load.error, HasSubstr("key '" + refusal.key + "'")) << refusal.text;
    }
}

TEST(ConfigTest, AMissingFileIsRefusedNamingIt) {
    const ConfigLoad load = loadConfigFile("/nonexistent/qingsun/config.toml");
    EXPECT_FALSE(load.config);
    EXPECT_THAT(load.error, HasSubstr("/nonexistent/qingsun/config.toml"));
}

TEST(ConfigTest, TheShippedProfilesLoad) {
    const ConfigLoad sandbox = loadConfigFile(QINGSUN_SOURCE_DIR "/config/sandbox.toml");
    ASSERT_TRUE(sandbox.config) << sandbox.error;
    EXPECT_EQ(sandbox.config->hosts.search, "127.0.0.1:18601");
    EXPECT_EQ(sandbox.config->tls.caFile,
              (std::filesystem::path(QINGSUN_SOURCE_DIR) / "double/state/ca.pem").lexically_normal().string());
    EXPECT_EQ(sandbox.config->review.token.size(), 442u);

    const ConfigLoad production = loadConfigFile(QINGSUN_SOURCE_DIR "/config/production.toml");
    ASSERT_TRUE(production.config) << production.error;
    EXPECT_EQ(production.config->hosts.itemTaobao, "item.taobao.com");
    EXPECT_EQ(production.config->hosts.reputation, "");
}

TEST(ConfigTest, TheDefaultPathFollowsTheXdgConfigFolder) {
    EXPECT_EQ(defaultConfigPath("/x/conf", "/home/u"), "/x/conf/qingsun/config.toml");
    EXPECT_EQ(defaultConfigPath(nullptr, "/home/u"), "/home/u/.config/qingsun/config.toml");
    EXPECT_EQ(defaultConfigPath("", "/home/u"), "/home/u/.config/qingsun/config.toml");
    EXPECT_EQ(defaultConfigPath("relative", "/home/u"), "/home/u/.config/qingsun/config.toml");
}

}  // namespace
}  // namespace qingsun
