/*
 * Tests the configuration loader. parseConfigText turns TOML text into a ConfigLoad that holds
 * either a Config or an error naming the file, line and key, and it resolves relative paths
 * against the folder it is given. loadConfigFile adds checks on what kind of thing the path is and
 * on its size. loadProgramConfig picks one file: a named file, else the XDG default, else the home
 * default. It lays that file key by key over the built-in profile and records where each key came
 * from. printableConfig turns a Config and those origins back into TOML that parses again but
 * never shows a secret.
 */
#include "settings/config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "settings/builtin_profile.h"
#include "settings/config_file_text.h"
#include "settings/config_print.h"
#include "settings/program_config.h"
#include "tests/support/controls_contract.h"

namespace qingsun {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using qingsun::testing::makeTemporaryFolder;

// Fixes the file name and folder, so errors read "/etc/q/config.toml:N:" and relative paths
// resolve under /etc/q.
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
    // "certs/ca.pem" is joined to the file's folder /etc/q.
    EXPECT_EQ(config.tls.caFile, "/etc/q/certs/ca.pem");  // relative to the file's folder
    // Lenient hosts are kept exactly as written, with their case and bracketed IPv6 form.
    EXPECT_EQ(config.tls.lenientHosts, (std::vector<std::string>{"Self.Example.com:8443", "[::1]:443"}));
    // The token is kept raw; its percent escape is not decoded.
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
    // Defaults when a key is absent: port 3306 and a 10-second connect timeout.
    EXPECT_EQ(load.config->database.port, 3306);
    EXPECT_EQ(load.config->database.connectTimeoutSeconds, 10);
}

// One refused text, with the ":N:" location and the dotted key the error must name.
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

TEST(ConfigTest, AnErrorQuotesItsLineWithControlBytesEscaped) {
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        // A tab is allowed in a TOML text but not in a host.
        {"[hosts]\nsearch = \"a\tb\"\n", "\n    2 | search = \"a\\tb\"\n"},
        // An escape byte is refused by the TOML reader itself; it must not reach the terminal.
        {"[hosts]\r\n\r\nmaker = \"\x1b[2J\"\r\n", "\n    3 | maker = \"\\x1b[2J\"\n"},
        {"[hosts]\nsearch = \"https://s.example.com\"\n", "\n    2 | search = \"https://s.example.com\"\n"},
    };
    for (const auto& entry : cases) {
        const ConfigLoad load = parse(entry.text);
        ASSERT_FALSE(load.config) << entry.text;
        // Adding "\n" lets the quoted line match even when it ends the error text.
        EXPECT_THAT(load.error + "\n", HasSubstr(entry.quoted)) << load.error;
        EXPECT_THAT(load.error, Not(HasSubstr("\x1b"))) << load.error;
        EXPECT_THAT(load.error, Not(HasSubstr("\t"))) << load.error;
    }
}

TEST(ConfigTest, OnlyARegularFileUnderOneMebibyteIsRead) {
    const std::string folder = makeTemporaryFolder("config-files");
    const std::string fifo = folder + "/fifo.toml";
    // Reading a fifo with no writer would block, so it must be refused by its kind before it is
    // opened.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto sized = [&folder](const std::string& name, std::size_t size) {
        // A valid file of the given size: a comment line padded out.
        const std::string path = folder + "/" + name;
        // '#', size − 2 x's and '\n' make exactly `size` bytes of valid comment; size must be at
        // least 2.
        std::ofstream(path, std::ios::binary) << '#' << std::string(size - 2, 'x') << '\n';
        return path;
    };
    const struct {
        std::string file;
        std::string error;  // empty: the file loads
    } cases[] = {
        {"/dev/zero", "/dev/zero: is a device, not a file"},
        {folder, folder + ": is a folder, not a file"},
        {fifo, fifo + ": is a fifo, not a file"},
        {sized("2mib.toml", 2 * kConfigFileLimit), "2mib.toml: is 1 MiB or larger"},
        {sized("1mib.toml", kConfigFileLimit), "1mib.toml: is 1 MiB or larger"},
        {sized("just-under.toml", kConfigFileLimit - 1), ""},
        {"/nonexistent/qingsun/config.toml", "/nonexistent/qingsun/config.toml: cannot be read"},
    };
    for (const auto& entry : cases) {
        const ConfigLoad load = loadConfigFile(entry.file);
        if (entry.error.empty()) {
            EXPECT_TRUE(load.config) << load.error;
        } else {
            EXPECT_FALSE(load.config) << entry.file;
            EXPECT_THAT(load.error, HasSubstr(entry.error));
        }
    }
}

// A file or folder the configuration names is looked at when the file is read, as the file
// itself is: a fifo as the certificate file would otherwise block every start.
TEST(ConfigTest, FilesAndFoldersItNamesMustBeOfTheirKind) {
    // The files and folders the config names are checked for their kind while the text is parsed.
    const std::string folder = makeTemporaryFolder("named-files");
    const std::string fifo = folder + "/ca.pem";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = folder + "/plain";
    std::ofstream(file) << "x";
    const struct {
        std::string text;
        std::string error;  // empty: the file loads
    } cases[] = {
        {"[tls]\nca_file = \"" + fifo + "\"\n", ":2: key 'tls.ca_file'.*is a fifo, not a file"},
        {"[tls]\nca_file = \"/dev/zero\"\n", ":2: key 'tls.ca_file'.*is a device, not a file"},
        {"[history]\npath = \"" + folder + "\"\n", ":2: key 'history.path'.*is a folder, not a file"},
        {"[output]\ndir = \"" + file + "\"\n", ":2: key 'output.dir'.*is a file, not a folder"},
        {"[output]\ndir = \"" + fifo + "\"\n", ":2: key 'output.dir'.*is a fifo, not a folder"},
        // Not there yet is no fault here: the output folder is made, a missing certificate file named later.
        {"[tls]\nca_file = \"" + folder + "/none.pem\"\n[output]\ndir = \"" + folder + "/new\"\n", ""},
        {"[tls]\nca_file = \"" + file + "\"\n[output]\ndir = \"" + folder + "\"\n", ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        const ConfigLoad load = parse(entry.text);
        if (entry.error.empty()) {
            EXPECT_TRUE(load.config) << load.error;
        } else {
            EXPECT_FALSE(load.config);
            EXPECT_THAT(load.error, ::testing::ContainsRegex(entry.error));
        }
    }
}

// The sandbox ca_file is resolved against the profile's own folder and normalised.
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

// An absolute XDG folder wins; a null, empty or relative one falls back to home/.config. With no
// home, or a relative one, the result is "".
TEST(ConfigTest, TheDefaultPathFollowsTheXdgConfigFolder) {
    EXPECT_EQ(defaultConfigPath("/x/conf", "/home/u"), "/x/conf/qingsun/config.toml");
    EXPECT_EQ(defaultConfigPath(nullptr, "/home/u"), "/home/u/.config/qingsun/config.toml");
    EXPECT_EQ(defaultConfigPath("", "/home/u"), "/home/u/.config/qingsun/config.toml");
    EXPECT_EQ(defaultConfigPath("relative", "/home/u"), "/home/u/.config/qingsun/config.toml");
    // Without a home there is no per-user file, rather than one under the current folder.
    EXPECT_EQ(defaultConfigPath(nullptr, nullptr), "");
    EXPECT_EQ(defaultConfigPath("relative", "home"), "");
}

// The built-in text must match the shipped production file byte for byte, and keys it sets report
// kBuiltInProfileName as their origin.
TEST(ConfigTest, TheBuiltInProfileIsTheShippedProductionFile) {
    std::ifstream in(QINGSUN_SOURCE_DIR "/config/production.toml", std::ios::binary);
    std::stringstream shipped;
    shipped << in.rdbuf();
    EXPECT_EQ(builtInProfileText(), shipped.str());
    const ConfigLoad builtIn = builtInConfig();
    ASSERT_TRUE(builtIn.config) << builtIn.error;
    EXPECT_EQ(builtIn.config->hosts.search, "s.m.taobao.com");
    EXPECT_EQ(builtIn.origins.at("database.connect_timeout_s"), kBuiltInProfileName);
}

// Creates the parent folders, writes the text in binary mode and returns the path, so it can be
// used inline in the case tables.
std::string writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Which file the program runs with, and that it lies over the built-in profile key by key.
TEST(ConfigTest, TheProgramLaysOneFileOverTheBuiltInProfile) {
    const std::string home = makeTemporaryFolder("home");
    const std::string xdg = makeTemporaryFolder("xdg");
    const std::string homeFile = writeFile(home + "/.config/qingsun/config.toml", "[hosts]\nsearch = \"home.example\"\n");
    const std::string xdgFile = writeFile(xdg + "/qingsun/config.toml", "[hosts]\nsuggest = \"\"\n");
    const std::string named = writeFile(home + "/named.toml", "[database]\nhost = \"db.example\"\n");
    const std::string emptyHome = makeTemporaryFolder("empty-home");
    const std::string folderHome = makeTemporaryFolder("folder-home");
    // A folder where the default config file would be.
    std::filesystem::create_directories(folderHome + "/.config/qingsun/config.toml");
    const std::string builtIn(kBuiltInProfileName);

    const struct {
        std::optional<std::filesystem::path> named;
        const char* xdg;
        const char* home;
        std::string search, suggest, database;    // the values in effect
        std::string searchFrom, suggestFrom;      // their origins
        std::string error;                        // or the refusal
    } cases[] = {
        {{}, nullptr, emptyHome.c_str(), "s.m.taobao.com", "suggest.taobao.com", "", builtIn, builtIn, ""},
        {{}, nullptr, nullptr, "s.m.taobao.com", "suggest.taobao.com", "", builtIn, builtIn, ""},
        {{}, nullptr, home.c_str(), "home.example", "suggest.taobao.com", "", homeFile, builtIn, ""},
        // An empty text in the file switches a built-in host off.
        {{}, xdg.c_str(), home.c_str(), "s.m.taobao.com", "", "", builtIn, xdgFile, ""},
        {named, xdg.c_str(), home.c_str(), "s.m.taobao.com", "suggest.taobao.com", "db.example", builtIn, builtIn, ""},
        {home + "/missing.toml", nullptr, home.c_str(), "", "", "", "", "", home + "/missing.toml: cannot be read"},
        // Something at the default path that is not a file is reported, not passed over.
        {{}, nullptr, folderHome.c_str(), "", "", "", "", "", "config.toml: is a folder, not a file"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.named ? entry.named->string() : "-") + " " + (entry.xdg ? entry.xdg : "-") +
                     " " + (entry.home ? entry.home : "-"));
        const ConfigLoad load = loadProgramConfig(entry.named, entry.xdg, entry.home);
        if (!entry.error.empty()) {
            EXPECT_FALSE(load.config);
            EXPECT_THAT(load.error, HasSubstr(entry.error));
            continue;
        }
        ASSERT_TRUE(load.config) << load.error;
        EXPECT_EQ(load.config->hosts.search, entry.search);
        EXPECT_EQ(load.config->hosts.suggest, entry.suggest);
        EXPECT_EQ(load.config->database.host, entry.database);
        // Every successful case keeps the built-in item host, so keys the file leaves unset stay
        // as the built-in profile has them.
        EXPECT_EQ(load.config->hosts.itemTaobao, "item.taobao.com");
        EXPECT_EQ(load.origins.at("hosts.search"), entry.searchFrom);
        EXPECT_EQ(load.origins.at("hosts.suggest"), entry.suggestFrom);
    }
}

// Secrets are printed as commented "(set)" or "(empty)" lines with their origin. Reloading the
// printed text gives back the other values, escapes and non-ASCII included, but leaves the
// password empty.
TEST(ConfigTest, ThePrintedConfigurationReloadsButNeverShowsASecret) {
    const ConfigLoad load = parse(R"(
[hosts]
search = "s.example.com"
[review]
token = "120%23secret-token"
[database]
port = 3307
main_user = "quote \" backslash \\ tab \t del \u007f end"
main_password = "hunter2"
[output]
dir = "/srv/输出"
)");
    ASSERT_TRUE(load.config) << load.error;
    const std::string printed = printableConfig(*load.config, load.origins);
    EXPECT_THAT(printed, HasSubstr("search = \"s.example.com\"  # /etc/q/config.toml\n"));
    EXPECT_THAT(printed, HasSubstr("suggest = \"\"  # default\n"));
    EXPECT_THAT(printed, HasSubstr("# main_password = (set)  # /etc/q/config.toml\n"));
    EXPECT_THAT(printed, HasSubstr("# video_password = (empty)  # default\n"));
    EXPECT_THAT(printed, HasSubstr("# token = (set)"));
    EXPECT_THAT(printed, Not(HasSubstr("hunter2")));
    EXPECT_THAT(printed, Not(HasSubstr("secret-token")));

    // A different file name and folder are used; output.dir is absolute, so it is unaffected by
    // the new folder.
    const ConfigLoad reloaded = parseConfigText(printed, "printed", "/elsewhere");
    ASSERT_TRUE(reloaded.config) << reloaded.error << "\n" << printed;
    EXPECT_EQ(reloaded.config->hosts.search, "s.example.com");
    EXPECT_EQ(reloaded.config->database.port, 3307);
    EXPECT_EQ(reloaded.config->database.mainUser, "quote \" backslash \\ tab \t del \x7f end");
    EXPECT_EQ(reloaded.config->output.dir, "/srv/输出");
    EXPECT_EQ(reloaded.config->database.mainPassword, "");
}

}  // namespace
}  // namespace qingsun
