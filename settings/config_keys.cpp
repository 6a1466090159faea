/*
 * Holds the one table of configuration keys as a static array of ConfigKey. Each entry pairs a
 * table and key name with its kind and with captureless lambdas, converted to function pointers,
 * that return a reference to the matching field of a Config. configKeys() hands out a view over
 * this array, which lives for the whole program.
 */
#include "settings/config_keys.h"

namespace qingsun {

namespace {

using Kind = ConfigValueKind;

// Entries of one table stay next to each other, because printableConfig writes a [table] header
// each time the table changes, so a split table would be headed twice. Number entries pass nullptr
// for text so that they can reach the number accessor and its low and high bounds. The
// HostPortList entry fills every field up to list. statementTimeoutSeconds has no entry, so no
// file can set it.
constexpr ConfigKey kKeys[] = {
    {"hosts", "search", Kind::Host, [](Config& c) -> std::string& { return c.hosts.search; }},
    {"hosts", "suggest", Kind::Host, [](Config& c) -> std::string& { return c.hosts.suggest; }},
    {"hosts", "item_taobao", Kind::Host, [](Config& c) -> std::string& { return c.hosts.itemTaobao; }},
    {"hosts", "review_taobao", Kind::Host, [](Config& c) -> std::string& { return c.hosts.reviewTaobao; }},
    {"hosts", "review_tmall", Kind::Host, [](Config& c) -> std::string& { return c.hosts.reviewTmall; }},
    {"hosts", "reputation", Kind::Host, [](Config& c) -> std::string& { return c.hosts.reputation; }},
    {"hosts", "maker", Kind::Host, [](Config& c) -> std::string& { return c.hosts.maker; }},
    {"hosts", "ip_lookup", Kind::Host, [](Config& c) -> std::string& { return c.hosts.ipLookup; }},
    {"tls", "ca_file", Kind::FilePath, [](Config& c) -> std::string& { return c.tls.caFile; }},
    {"tls", "lenient_hosts", Kind::HostPortList, nullptr, nullptr, 0, 0,
     [](Config& c) -> std::vector<std::string>& { return c.tls.lenientHosts; }},
    {"review", "token", Kind::Secret, [](Config& c) -> std::string& { return c.review.token; }},
    {"database", "host", Kind::Host, [](Config& c) -> std::string& { return c.database.host; }},
    {"database", "port", Kind::Number, nullptr, [](Config& c) -> int& { return c.database.port; }, 1, 65535},
    {"database", "main_user", Kind::Text, [](Config& c) -> std::string& { return c.database.mainUser; }},
    {"database", "main_password", Kind::Secret, [](Config& c) -> std::string& { return c.database.mainPassword; }},
    {"database", "main_name", Kind::Text, [](Config& c) -> std::string& { return c.database.mainName; }},
    {"database", "video_user", Kind::Text, [](Config& c) -> std::string& { return c.database.videoUser; }},
    {"database", "video_password", Kind::Secret, [](Config& c) -> std::string& { return c.database.videoPassword; }},
    {"database", "video_name", Kind::Text, [](Config& c) -> std::string& { return c.database.videoName; }},
    {"database", "connect_timeout_s", Kind::Number, nullptr,
     [](Config& c) -> int& { return c.database.connectTimeoutSeconds; }, 1, 3600},
    {"output", "dir", Kind::FolderPath, [](Config& c) -> std::string& { return c.output.dir; }},
    {"history", "path", Kind::FilePath, [](Config& c) -> std::string& { return c.history.path; }},
    {"history", "pause_s", Kind::Number, nullptr, [](Config& c) -> int& { return c.history.pauseSeconds; }, 0, 3600},
};

}  // namespace

std::span<const ConfigKey> configKeys() { return kKeys; }

}  // namespace qingsun
