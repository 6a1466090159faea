#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qingsun {

// Every address the program talks to, and the credentials it needs, from one TOML file. A host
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
    // "host:port" texts whose certificates the object-style requests leave unchecked.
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
};

struct OutputConfig {
    std::string dir;  // empty: the program decides
};

struct Config {
    HostsConfig hosts;
    TlsConfig tls;
    ReviewConfig review;
    DatabaseConfig database;
    OutputConfig output;
};

struct ConfigLoad {
    std::optional<Config> config;
    std::string error;  // "FILE:LINE: key 'hosts.search': ..." when config is empty
};

// Reads and checks one configuration file. Unknown keys, values of the wrong type, hosts with a
// scheme or path, and ports out of range are refused, naming the file, the line and the key. A
// relative tls.ca_file is taken relative to the file's folder.
ConfigLoad loadConfigFile(const std::filesystem::path& file);

// The same for a text already in memory; sourceName stands for the file in messages and
// relative paths are taken relative to baseFolder.
ConfigLoad parseConfigText(std::string_view text, const std::string& sourceName,
                           const std::filesystem::path& baseFolder);

// Where the configuration lives when none is named: $XDG_CONFIG_HOME/qingsun/config.toml, or
// ~/.config/qingsun/config.toml. The arguments are the two variables' values (null when unset).
std::filesystem::path defaultConfigPath(const char* xdgConfigHome, const char* home);

}  // namespace qingsun
