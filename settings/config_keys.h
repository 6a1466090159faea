#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/config.h"

namespace qingsun {

enum class ConfigValueKind {
    Host,    // a name or address with an optional ":port"
    Text,    // any text
    Secret,  // a text that is never shown back (passwords, the review token)
    // A file or a folder; a relative one is taken from the configuration file's folder, and one
    // that exists must be of its kind (a fifo named as a certificate file would block the start).
    FilePath,
    FolderPath,
    Number,  // a whole number within [low, high]
    HostPortList,  // an array of "host:port" texts
};

// One key of the configuration file and the field it fills. The loader, the printer and the
// tests all walk this one list, so a key added here is read, shown and masked alike.
struct ConfigKey {
    std::string_view table;
    std::string_view name;
    ConfigValueKind kind;
    std::string& (*text)(Config&) = nullptr;  // every kind but Number
    int& (*number)(Config&) = nullptr;        // Number
    int low = 0, high = 0;
    std::vector<std::string>& (*list)(Config&) = nullptr;  // HostPortList

    std::string dotted() const { return std::string(table) + "." + std::string(name); }
};

// Every key in the order the shipped profiles write them.
std::span<const ConfigKey> configKeys();

}  // namespace qingsun
