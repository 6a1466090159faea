/*
 * Parses a TOML configuration text on top of a lower layer and reports the first problem as a
 * message naming file, line and key. parseConfigText splits the text into lines for quoting and
 * lets toml++ parse it; a Reader then checks every table and key against configKeys(), validates
 * each value by its kind, writes it into a copy of the lower layer's Config and records the source
 * name per dotted key. On any error the load holds only the message, no config. loadConfigFile
 * resolves relative paths against the file's folder.
 */
#include "settings/config.h"

#include <charconv>
#include <sstream>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

#include "settings/config_file_text.h"
#include "settings/config_keys.h"
#include "settings/escaped_text.h"
#include "text/utf8.h"

namespace qingsun {

namespace {

// A quoted line longer than this is cut: the message should fit a terminal, not repeat a file.
constexpr std::size_t kQuotedLineLimit = 200;

// Strips spaces, tabs and CRs; an all-blank text gives empty.
std::string_view trim(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    // "<=" gives a final empty line after a trailing '\n' and one empty line for "", so the
    // parser's 1-based line numbers index lines[line - 1].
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
std::string keyOnLine(const std::vector<std::string_view>& lines, std::size_t line) {
    if (line == 0 || line > lines.size()) return {};
    std::string_view current = trim(lines[line - 1]);
    // A header names its table; one without ']' takes the rest, so "[net" gives "net".
    if (current.starts_with('[')) {
        const std::size_t close = current.find(']');
        return std::string(trim(current.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
    }
    const std::size_t equals = current.find('=');
    std::string key(trim(current.substr(0, equals)));
    // A line without '=' gives its whole trimmed text as the key.
    if (key.empty() || equals == std::string_view::npos) return key;
    // Searches upward for the nearest header: "[proxy]" above "host = 1" gives "proxy.host". A
    // header without ']' is passed over, and a key above every header stays bare.
    for (std::size_t i = line - 1; i-- > 0;) {
        const std::string_view previous = trim(lines[i]);
        if (previous.starts_with('[')) {
            const std::size_t close = previous.find(']');
            if (close != std::string_view::npos) return std::string(trim(previous.substr(1, close - 1))) + "." + key;
        }
    }
    return key;
}

// "FILE:LINE: key 'K': WHAT", then the line itself below it, escaped so that a control byte
// in the file shows as what it is.
std::string lineError(const std::string& sourceName, const std::vector<std::string_view>& lines, std::size_t line,
                      std::string_view key, std::string_view what) {
    std::ostringstream message;
    message << escapedText(sourceName);
    // Without a line the message reads "FILE: key 'K': WHAT".
    if (line > 0) message << ':' << line;
    message << ": ";
    if (!key.empty()) message << "key '" << escapedText(key) << "': ";
    message << escapedText(what);
    if (line > 0 && line <= lines.size()) {
        std::string_view quoted = lines[line - 1];
        if (quoted.ends_with('\r')) quoted.remove_suffix(1);  // a CRLF file's line end, not content
        // Example: "conf.toml:3: key 'a.b': unknown key" with "    3 | b = 1" below; a line over
        // 200 bytes is cut by truncateUtf8 and marked " ...".
        const bool cut = quoted.size() > kQuotedLineLimit;
        message << "\n    " << line << " | " << escapedText(truncateUtf8(std::string(quoted), kQuotedLineLimit))
                << (cut ? " ..." : "");
    }
    return message.str();
}

// A host name or address with an optional ":port"; no scheme, path or spaces.
std::string hostProblem(std::string_view host) {
    // An empty host is no problem here: the key is left unset.
    if (host.empty()) return {};
    if (host.find("://") != std::string_view::npos) return "a host is written without a scheme";
    if (host.find_first_of("/?#@ \t") != std::string_view::npos) return "a host holds no path, query or spaces";
    std::string_view port;
    // "[::1]" alone passes, "[::1]:" lacks its port and "[::1]x" is refused.
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return "an IPv6 address needs its closing ']'";
        if (close + 1 < host.size()) {
            if (host[close + 1] != ':') return "only \":port\" may follow an IPv6 address";
            port = host.substr(close + 2);
            if (port.empty()) return "the port after ':' is missing";
        }
    } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        // The first colon splits name and port, so "a:b:c" gives port "b:c", which the number
        // check refuses.
        if (colon == 0) return "the host name is missing";
        port = host.substr(colon + 1);
        if (port.empty()) return "the port after ':' is missing";
    }
    if (!port.empty()) {
        int value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The same range parseRequestUrl accepts.
        if (error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
            return "the port must be a number from 1 to 65535";
    }
    return {};
}

// A host that names its port: "host:port" or "[v6]:port".
std::string hostWithPortProblem(std::string_view host) {
    // Unlike hostProblem, an empty entry is a problem here.
    if (host.empty()) return "the host name is missing";
    if (std::string problem = hostProblem(host); !problem.empty()) return problem;
    // For a bracketed host the colon is looked for after ']', so "[::1]" needs ":443" as "a.com"
    // does.
    const std::size_t close = host.starts_with('[') ? host.find(']') : 0;
    if (host.find(':', close) == std::string_view::npos) return "a port is needed, as in \"host:443\"";
    return {};
}

// A linear search over configKeys(); null for a name no table lists.
const ConfigKey* findKey(std::string_view table, std::string_view name) {
    for (const ConfigKey& key : configKeys())
        if (key.table == table && key.name == name) return &key;
    return nullptr;
}

// A table exists when any key lists it.
bool isTable(std::string_view table) {
    for (const ConfigKey& key : configKeys())
        if (key.table == table) return true;
    return false;
}

// Reads the keys of a parsed file into a configuration that already holds the layers below.
class Reader {
public:
    // Holds references to the caller's objects, so it must not outlive the locals of
    // parseConfigText.
    Reader(const std::string& sourceName, const std::filesystem::path& baseFolder,
           const std::vector<std::string_view>& lines, Config& config, ConfigOrigins& origins)
        : sourceName_(sourceName), baseFolder_(baseFolder), lines_(lines), config_(config), origins_(origins) {}

    const std::string& error() const { return error_; }

    // The first failure ends the whole read, so error_ holds one message.
    void read(const toml::table& root) {
        for (const auto& [tableKey, tableNode] : root) {
            const std::string tableName(tableKey.str());
            // A top-level key that no key lists as its table is unknown; a known table name given
            // a plain value gets the "expected a table" message below.
            if (!isTable(tableName)) return fail(tableKey.source().begin.line, tableName, "unknown key");
            const toml::table* table = tableNode.as_table();
            if (!table)
                return fail(tableNode.source().begin.line, tableName, "expected a table such as [" + tableName + "]");
            for (const auto& [name, node] : *table) {
                const ConfigKey* key = findKey(tableName, name.str());
                if (!key) return fail(name.source().begin.line, tableName + "." + std::string(name.str()), "unknown key");
                readValue(*key, node);
                if (!error_.empty()) return;
                // The origin is recorded only after the value was accepted.
                origins_[key->dotted()] = sourceName_;
            }
        }
    }

private:
    void fail(std::size_t line, std::string_view key, std::string_view what) {
        error_ = lineError(sourceName_, lines_, line, key, what);
    }

    void readValue(const ConfigKey& key, const toml::node& node) {
        const std::size_t line = node.source().begin.line;
        if (key.kind == ConfigValueKind::Number) {
            const auto value = node.value<std::int64_t>();
            // is_integer refuses a float or text that value<std::int64_t> might still convert; the
            // bounds come from the key's entry before the value is narrowed to int.
            if (!node.is_integer() || !value || *value < key.low || *value > key.high)
                return fail(line, key.dotted(),
                            "expected a whole number from " + std::to_string(key.low) + " to " + std::to_string(key.high));
            key.number(config_) = static_cast<int>(*value);
            return;
        }
        if (key.kind == ConfigValueKind::HostPortList) return readHostPortList(key, node);
        const auto value = node.value<std::string>();
        if (!node.is_string() || !value) return fail(line, key.dotted(), "expected a text in quotes");
        std::string text = *value;
        if (key.kind == ConfigValueKind::Host) {
            if (const std::string problem = hostProblem(text); !problem.empty()) return fail(line, key.dotted(), problem);
        } else if (const bool folder = key.kind == ConfigValueKind::FolderPath;
                   (folder || key.kind == ConfigValueKind::FilePath) && !text.empty()) {
            // A relative path is joined to the file's folder and normalised: "logs/../x.log" in
            // "/etc/q" gives "/etc/q/x.log".
            if (std::filesystem::path(text).is_relative()) text = (baseFolder_ / text).lexically_normal().string();
            if (const std::string problem = namedPathProblem(text, folder); !problem.empty())
                return fail(line, key.dotted(), problem);
        }
        key.text(config_) = std::move(text);
    }

    // The message names the line of the element at fault.
    void readHostPortList(const ConfigKey& key, const toml::node& node) {
        const toml::array* array = node.as_array();
        if (!array) return fail(node.source().begin.line, key.dotted(), "expected an array of texts in quotes");
        std::vector<std::string> entries;
        for (const toml::node& item : *array) {
            const auto value = item.value<std::string>();
            if (!item.is_string() || !value)
                return fail(item.source().begin.line, key.dotted(), "expected an array of texts in quotes");
            if (const std::string problem = hostWithPortProblem(*value); !problem.empty())
                return fail(item.source().begin.line, key.dotted(), problem);
            entries.push_back(*value);
        }
        // The whole list replaces the lower layer's list; entries are not appended.
        key.list(config_) = std::move(entries);
    }

    const std::string& sourceName_;
    const std::filesystem::path& baseFolder_;
    const std::vector<std::string_view>& lines_;
    Config& config_;
    ConfigOrigins& origins_;
    std::string error_;
};

}  // namespace

ConfigLoad parseConfigText(std::string_view text, const std::string& sourceName,
                           const std::filesystem::path& baseFolder, const ConfigLoad& under) {
    const std::vector<std::string_view> lines = linesOf(text);
    ConfigLoad load;
    toml::table root;
    try {
        // A syntax error throws with its position, which names the line and, through keyOnLine,
        // the key.
        root = toml::parse(text, sourceName);
    } catch (const toml::parse_error& error) {
        const std::size_t line = error.source().begin.line;
        load.error = lineError(sourceName, lines, line, keyOnLine(lines, line), error.description());
        return load;
    }
    // A lower load that failed has no config, so this layer starts from the defaults with empty
    // origins.
    Config config = under.config.value_or(Config{});
    ConfigOrigins origins = under.config ? under.origins : ConfigOrigins{};
    Reader reader(sourceName, baseFolder, lines, config, origins);
    reader.read(root);
    if (!reader.error().empty()) {
        load.error = reader.error();
        return load;
    }
    load.config = std::move(config);
    load.origins = std::move(origins);
    return load;
}

ConfigLoad loadConfigFile(const std::filesystem::path& file, const ConfigLoad& under) {
    ConfigFileText read = readConfigFileText(file);
    if (!read.text) {
        ConfigLoad load;
        load.error = std::move(read.error);
        return load;
    }
    // absolute() makes a relative file name resolve against the current directory at load time.
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    return parseConfigText(*read.text, file.string(), folder, under);
}

std::filesystem::path defaultConfigPath(const char* xdgConfigHome, const char* home) {
    // Each folder counts only when absolute; a null or relative one is skipped, and the path is
    // empty when neither is usable.
    if (xdgConfigHome && std::filesystem::path(xdgConfigHome).is_absolute())
        return std::filesystem::path(xdgConfigHome) / "qingsun" / "config.toml";
    if (home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".config" / "qingsun" / "config.toml";
    return {};
}

}  // namespace qingsun
