#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qingsun {

// Every address the program talks to, and the credentials it needs: the built-in production
// profile with at most one TOML file laid over it (see loadProgramConfig). A host
// is a name or address, optionally followed by ":port"; an empty host makes the features that
// need it show empty results. Schemes and paths are the features' own.
struct HostsConfig {
    std::string search;        // the marketplace's mobile search
    std::string suggest;       // keyword suggestions
    std::string itemTaobao;    // Taobao item pages: tells a Taobao link from a Tmall one
    std::string reviewTaobao;  // Taobao review lists
    std::string reviewTmall;   // Tmall review lists
    std::string reputation;    // the reputation service
    std::string maker;         // version and notice files
    std::string ipLookup;      // the public IP lookup page
};

struct TlsConfig {
    std::string caFile;  // an extra CA trusted besides the system's; absolute once loaded
    // "host:port" pairs whose certificates the object-style requests do not check.
    std::vector<std::string> lenientHosts;
};

struct ReviewConfig {
    std::string token;  // the already URL-encoded "ua" value of the Taobao review requests
};

struct DatabaseConfig {
    std::string host;
    int port = 3306;
    std::string mainUser, mainPassword, mainName;
    std::string videoUser, videoPassword, videoName;
    int connectTimeoutSeconds = 10;
    // How long one read or write of a statement may wait on the server. Not a key of the file:
    // a server that took a statement and went quiet is cut off after this.
    int statementTimeoutSeconds = 30;
};

struct OutputConfig {
    std::string dir;  // empty: the program decides
};

struct HistoryConfig {
    std::string path;       // the rank history file; empty: in the per-user data folder
    int pauseSeconds = 5;   // between two requests of the tracked checks
};

struct Config {
    HostsConfig hosts;
    TlsConfig tls;
    ReviewConfig review;
    DatabaseConfig database;
    OutputConfig output;
    HistoryConfig history;
};

// Where each key's value came from, by dotted key ("hosts.search"): the name of the built-in
// profile or the path of a file. A key no layer set has no entry and keeps its default.
using ConfigOrigins = std::map<std::string, std::string>;

struct ConfigLoad {
    std::optional<Config> config;
    ConfigOrigins origins;
    std::string error;  // "FILE:LINE: key 'hosts.search': ..." and the quoted line when config is empty
};

// Reads and checks one configuration file, laid over `under` when that holds a configuration:
// the keys the file sets win, every other key keeps its value and origin from `under`. Unknown
// keys, values of the wrong type, hosts with a scheme or path, and ports out of range are
// refused, naming the file, the line and the key, and quoting the line. A relative path
// (tls.ca_file, output.dir) is taken relative to the file's folder. Only a regular file under
// 1 MiB is read (see readConfigFileText).
ConfigLoad loadConfigFile(const std::filesystem::path& file, const ConfigLoad& under = {});

// The same for a text already in memory; sourceName stands for the file in messages and
// origins, and relative paths are taken relative to baseFolder.
ConfigLoad parseConfigText(std::string_view text, const std::string& sourceName,
                           const std::filesystem::path& baseFolder, const ConfigLoad& under = {});

// Where the configuration lives when none is named: $XDG_CONFIG_HOME/qingsun/config.toml, or
// ~/.config/qingsun/config.toml. The arguments are the two variables' values (null when unset);
// empty when neither names an absolute folder.
std::filesystem::path defaultConfigPath(const char* xdgConfigHome, const char* home);

}  // namespace qingsun
