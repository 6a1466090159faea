#include "settings/config.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

namespace qingsun {

namespace {

std::string_view trim(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// The dotted key written on a line of the file (with the table it stands in), so that a
// syntax error can name the key as well as the line; empty when the line holds none.
std::string keyOnLine(std::string_view text, std::size_t line) {
    const std::vector<std::string_view> lines = linesOf(text);
    if (line == 0 || line > lines.size()) return {};
    std::string_view current = trim(lines[line - 1]);
    if (current.starts_with('[')) {
        const std::size_t close = current.find(']');
        return std::string(trim(current.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
    }
    const std::size_t equals = current.find('=');
    std::string key(trim(current.substr(0, equals)));
    if (key.empty() || equals == std::string_view::npos) return key;
    for (std::size_t i = line - 1; i-- > 0;) {
        const std::string_view previous = trim(lines[i]);
        if (previous.starts_with('[')) {
            const std::size_t close = previous.find(']');
            if (close != std::string_view::npos) return std::string(trim(previous.substr(1, close - 1))) + "." + key;
        }
    }
    return key;
}

// A host name or address with an optional ":port"; no scheme, path or spaces.
std::string hostProblem(std::string_view host) {
    if (host.empty()) return {};
    if (host.find("://") != std::string_view::npos) return "a host is written without a scheme";
    if (host.find_first_of("/?#@ \t") != std::string_view::npos) return "a host holds no path, query or spaces";
    std::string_view port;
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return "an IPv6 address needs its closing ']'";
        if (close + 1 < host.size()) {
            if (host[close + 1] != ':') return "only \":port\" may follow an IPv6 address";
            port = host.substr(close + 2);
            if (port.empty()) return "the port after ':' is missing";
        }
    } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        if (colon == 0) return "the host name is missing";
        port = host.substr(colon + 1);
        if (port.empty()) return "the port after ':' is missing";
    }
    if (!port.empty()) {
        int value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
            return "the port must be a number from 1 to 65535";
    }
    return {};
}

// A host that names its port: "host:port" or "[v6]:port".
std::string hostWithPortProblem(std::string_view host) {
    if (host.empty()) return "the host name is missing";
    if (std::string problem = hostProblem(host); !problem.empty()) return problem;
    const std::size_t close = host.starts_with('[') ? host.find(']') : 0;
    if (host.find(':', close) == std::string_view::npos) return "a port is needed, as in \"host:443\"";
    return {};
}

class Reader {
public:
    Reader(std::string sourceName, std::filesystem::path baseFolder)
        : sourceName_(std::move(sourceName)), baseFolder_(std::move(baseFolder)) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    void fail(std::size_t line, std::string_view key, std::string_view what) {
        if (failed()) return;
        std::ostringstream message;
        message << sourceName_;
        if (line > 0) message << ':' << line;
        message << ": key '" << key << "': " << what;
        error_ = message.str();
    }

    void read(const toml::table& root, Config& config) {
        using Field = std::function<void(const toml::node&, const std::string&)>;
        auto text = [this](std::string& target) -> Field {
            return [this, &target](const toml::node& node, const std::string& key) {
                if (const auto value = node.value<std::string>(); node.is_string() && value)
                    target = *value;
                else
                    fail(node.source().begin.line, key, "expected a text in quotes");
            };
        };
        auto host = [this, text](std::string& target) -> Field {
            return [this, text, &target](const toml::node& node, const std::string& key) {
                text(target)(node, key);
                if (const std::string problem = hostProblem(target); !problem.empty())
                    fail(node.source().begin.line, key, problem);
            };
        };
        // An array of texts, each of which `check` may refuse; the message names the element's line.
        auto texts = [this](std::vector<std::string>& target, std::string (*check)(std::string_view)) -> Field {
            return [this, &target, check](const toml::node& node, const std::string& key) {
                const toml::array* array = node.as_array();
                if (!array) return fail(node.source().begin.line, key, "expected an array of texts in quotes");
                target.clear();
                for (const toml::node& item : *array) {
                    const auto value = item.value<std::string>();
                    if (!item.is_string() || !value)
                        return fail(item.source().begin.line, key, "expected an array of texts in quotes");
                    if (const std::string problem = check(*value); !problem.empty())
                        return fail(item.source().begin.line, key, problem);
                    target.push_back(*value);
                }
            };
        };
        auto number = [this](int& target, int low, int high) -> Field {
            return [this, &target, low, high](const toml::node& node, const std::string& key) {
                const auto value = node.value<std::int64_t>();
                if (!node.is_integer() || !value || *value < low || *value > high)
                    fail(node.source().begin.line, key,
                         "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
                else
                    target = static_cast<int>(*value);
            };
        };
        auto path = [this, text](std::string& target) -> Field {
            return [this, text, &target](const toml::node& node, const std::string& key) {
                text(target)(node, key);
                if (!target.empty() && std::filesystem::path(target).is_relative())
                    target = (baseFolder_ / target).lexically_normal().string();
            };
        };

        const std::map<std::string, std::map<std::string, Field>> tables = {
            {"hosts",
             {{"search", host(config.hosts.search)},
              {"suggest", host(config.hosts.suggest)},
              {"item_taobao", host(config.hosts.itemTaobao)},
              {"review_taobao", host(config.hosts.reviewTaobao)},
              {"review_tmall", host(config.hosts.reviewTmall)},
              {"reputation", host(config.hosts.reputation)},
              {"maker", host(config.hosts.maker)},
              {"ip_lookup", host(config.hosts.ipLookup)}}},
            {"tls",
             {{"ca_file", path(config.tls.caFile)},
              {"lenient_hosts", texts(config.tls.lenientHosts, hostWithPortProblem)}}},
            {"review", {{"token", text(config.review.token)}}},
            {"database",
             {{"host", host(config.database.host)},
              {"port", number(config.database.port, 1, 65535)},
              {"main_user", text(config.database.mainUser)},
              {"main_password", text(config.database.mainPassword)},
              {"main_name", text(config.database.mainName)},
              {"video_user", text(config.database.videoUser)},
              {"video_password", text(config.database.videoPassword)},
              {"video_name", text(config.database.videoName)},
              {"connect_timeout_s", number(config.database.connectTimeoutSeconds, 1, 3600)}}},
            {"output", {{"dir", path(config.output.dir)}}},
        };

        for (const auto& [tableKey, tableNode] : root) {
            const std::string tableName(tableKey.str());
            const auto known = tables.find(tableName);
            if (known == tables.end()) {
                fail(tableKey.source().begin.line, tableName, "unknown key");
                return;
            }
            const toml::table* table = tableNode.as_table();
            if (!table) {
                fail(tableNode.source().begin.line, tableName, "expected a table such as [" + tableName + "]");
                return;
            }
            for (const auto& [key, node] : *table) {
                const std::string name = tableName + "." + std::string(key.str());
                const auto field = known->second.find(std::string(key.str()));
                if (field == known->second.end()) {
                    fail(key.source().begin.line, name, "unknown key");
                    return;
                }
                field->second(node, name);
                if (failed()) return;
            }
        }
    }

private:
    std::string sourceName_;
    std::filesystem::path baseFolder_;
    std::string error_;
};

}  // namespace

ConfigLoad parseConfigText(std::string_view text, const std::string& sourceName,
                           const std::filesystem::path& baseFolder) {
    ConfigLoad load;
    toml::table root;
    try {
        root = toml::parse(text, sourceName);
    } catch (const toml::parse_error& error) {
        const std::size_t line = error.source().begin.line;
        std::ostringstream message;
        message << sourceName << ':' << line << ": ";
        if (const std::string key = keyOnLine(text, line); !key.empty()) message << "key '" << key << "': ";
        message << error.description();
        load.error = message.str();
        return load;
    }
    Config config;
    Reader reader(sourceName, baseFolder);
    reader.read(root, config);
    if (reader.failed()) {
        load.error = reader.error();
        return load;
    }
    load.config = std::move(config);
    return load;
}

ConfigLoad loadConfigFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ConfigLoad load;
        load.error = file.string() + ": cannot be read";
        return load;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    return parseConfigText(text.str(), file.string(), folder);
}

std::filesystem::path defaultConfigPath(const char* xdgConfigHome, const char* home) {
    std::filesystem::path base;
    if (xdgConfigHome && *xdgConfigHome && std::filesystem::path(xdgConfigHome).is_absolute())
        base = xdgConfigHome;
    else
        base = std::filesystem::path(home ? home : "") / ".config";
    return base / "qingsun" / "config.toml";
}

}  // namespace qingsun
