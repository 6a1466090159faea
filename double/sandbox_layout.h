#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qingsun::fake {

enum class SiteTls { None, Trusted, SelfSigned, Expired, Mismatched };

// One listening site of the double: its name, its port as an offset from the port base, the
// loopback address it listens on and its kind of TLS.
struct SiteLayout {
    const char* name;
    int offset;
    const char* address;
    SiteTls tls;
};

// Every site, in port order. The Tmall item pages listen on an address of their own, so no
// Tmall link ever contains the Taobao item host, whatever the ports.
inline constexpr SiteLayout kSites[] = {
    {"control", 0, "127.0.0.1", SiteTls::None},
    {"search", 1, "127.0.0.1", SiteTls::Trusted},
    {"suggest", 2, "127.0.0.1", SiteTls::Trusted},
    {"item_taobao", 3, "127.0.0.1", SiteTls::Trusted},
    {"item_tmall", 4, "127.0.0.2", SiteTls::Trusted},
    {"review_taobao", 5, "127.0.0.1", SiteTls::Trusted},
    {"review_tmall", 6, "127.0.0.1", SiteTls::Trusted},
    {"reputation", 7, "127.0.0.1", SiteTls::Trusted},
    {"maker", 8, "127.0.0.1", SiteTls::None},
    {"ip_lookup", 9, "127.0.0.1", SiteTls::None},
    {"static", 10, "127.0.0.1", SiteTls::Trusted},  // images and description pages
    {"plain", 11, "127.0.0.1", SiteTls::None},      // the same over HTTP
    {"proxy", 12, "127.0.0.1", SiteTls::None},
    {"self_signed", 13, "127.0.0.1", SiteTls::SelfSigned},
    {"expired", 14, "127.0.0.1", SiteTls::Expired},
    {"mismatched", 15, "127.0.0.1", SiteTls::Mismatched},
};

inline constexpr int kDefaultPortBase = 18600;

// Where scripts/sandbox starts the sandbox's community database (scripts/community-db); a
// system server may hold MariaDB's own port 3306.
inline constexpr int kSandboxDatabasePort = 18620;

// "address:port" of every site, as the double listens.
using SiteAddresses = std::map<std::string, std::string>;

// The 442-character, already URL-encoded token the Taobao review list asks for.
std::string reviewToken();

// The program's configuration for this double: hosts with ports, the CA to trust, the review
// token, and the sandbox database. The CA path is written relative to the file's folder when
// both lie in the repository, so the repository's own sandbox profile stays the same on every
// machine.
std::string sandboxConfigText(const SiteAddresses& sites, const std::filesystem::path& caFile,
                              const std::filesystem::path& configFile);

// "name address:port" lines for every site, for tests that need the sites beyond the config.
std::string siteListText(const SiteAddresses& sites);

}  // namespace qingsun::fake
