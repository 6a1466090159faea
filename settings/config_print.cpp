/*
 * Writes a Config back as TOML by walking configKeys() in order. It reads each field through the
 * key's accessor and appends a comment with the origin recorded under the key's dotted name.
 */
#include "settings/config_print.h"

#include "data/json_text.h"
#include "settings/config_keys.h"
#include "settings/escaped_text.h"
#include "text/text_helpers.h"

namespace qingsun {

namespace {

// A TOML basic string. JSON's escapes are TOML's too, but TOML also forbids a raw DEL.
std::string tomlString(std::string_view text) { return replaceAll(jsonString(text), "\x7f", "\\u007f"); }

}  // namespace

std::string printableConfig(const Config& config, const ConfigOrigins& origins) {
    Config values = config;  // the key table reaches fields through a mutable configuration
    std::string out =
        "# The configuration in effect; after each key, where its value comes from.\n"
        "# Passwords and the review token are not shown.\n";
    std::string_view table;
    for (const ConfigKey& key : configKeys()) {
        // A new [table] header starts whenever the key's table differs from the previous one; the
        // first key always differs from the empty view.
        if (key.table != table) {
            table = key.table;
            out += "\n[" + std::string(table) + "]\n";
        }
        std::string line;
        if (key.kind == ConfigValueKind::Number)
            line = std::string(key.name) + " = " + std::to_string(key.number(values));
        else if (key.kind == ConfigValueKind::HostPortList) {
            line = std::string(key.name) + " = [";
            for (const std::string& entry : key.list(values))
                line += (line.back() == '[' ? "" : ", ") + tomlString(entry);
            line += "]";
        } else if (key.kind == ConfigValueKind::Secret)
            line = "# " + std::string(key.name) + " = " + (key.text(values).empty() ? "(empty)" : "(set)");
        else
            line = std::string(key.name) + " = " + tomlString(key.text(values));
        const auto origin = origins.find(key.dotted());
        // A key with no recorded origin says default; an origin, often a file path, is escaped so
        // that it stays on one line.
        out += line + "  # " + (origin == origins.end() ? std::string("default") : escapedText(origin->second)) + "\n";
    }
    return out;
}

}  // namespace qingsun
