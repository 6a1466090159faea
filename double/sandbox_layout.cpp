/*
 * Produces the text that points a client at the double: a TOML sandbox config with each site's
 * address, the CA file, the review token, database settings and history path, and a plain list of
 * site names and addresses. reviewToken is deterministic, so the token written into the config
 * equals the one the review page checks. The CA and history paths become relative to the config's
 * folder when both lie inside the repository, taken to be two levels above
 * QINGSUN_DOUBLE_DATA_DIR.
 */
#include "double/sandbox_layout.h"

#include <sstream>

namespace qingsun::fake {

namespace {

const std::filesystem::path kRepository =
    std::filesystem::path(QINGSUN_DOUBLE_DATA_DIR).parent_path().parent_path().lexically_normal();

bool inRepository(const std::filesystem::path& path) {
    const std::filesystem::path relative = path.lexically_normal().lexically_relative(kRepository);
    // Inside means the relative path is neither empty nor led by "..". For example, with
    // repository /r, /r/config gives "config" (inside) and /etc gives "../etc" (outside).
    return !relative.empty() && *relative.begin() != "..";
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Escapes only quote and backslash, enough for a TOML basic string; for example a\b
        // becomes "a\\b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string reviewToken() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string token = "120%23";
    // Grows the token to exactly 442 characters. At every i with i % 9 == 4 it adds a
    // three-character escape ("%2B" when i is odd, "%2F" when even) if that still fits; otherwise,
    // and at all other steps, it adds letter (i * 7 + 3) % 62.
    for (int i = 0; token.size() < 442; ++i) {
        if (i % 9 == 4 && token.size() + 3 <= 442)
            token += (i % 2) ? "%2B" : "%2F";
        else
            token += kLetters[(i * 7 + 3) % 62];
    }
    return token;
}

std::string sandboxConfigText(const SiteAddresses& sites, const std::filesystem::path& caFile,
                              const std::filesystem::path& configFile) {
    const std::filesystem::path folder = std::filesystem::absolute(configFile).parent_path().lexically_normal();
    std::filesystem::path ca = caFile;
    // For example, with repository /r, config /r/config/sandbox.toml and CA /r/build/ca.pem, ca
    // becomes "../build/ca.pem" and history "../build/history.sqlite". Otherwise the CA path is
    // written as given.
    if (inRepository(folder) && inRepository(caFile)) ca = caFile.lexically_normal().lexically_relative(folder);
    const std::filesystem::path history = ca.parent_path() / "history.sqlite";

    std::ostringstream out;
    out << "# The sandbox: every service on loopback, answered by qingsun-double and a local MariaDB.\n"
           "# Written by `qingsun-double --config-out config/sandbox.toml` with its default ports.\n\n"
           "[hosts]\n";
    // Only these eight sites are written to [hosts], in this fixed order.
    for (const char* key : {"search", "suggest", "item_taobao", "review_taobao", "review_tmall", "reputation", "maker",
                            "ip_lookup"})
        out << key << " = " << quoted(sites.at(key)) << "\n";
    out << "\n[tls]\n"
           "# The double's own certificate authority, trusted besides the system's.\n"
           "ca_file = "
        << quoted(ca.generic_string()) << "\n\n[review]\ntoken = " << quoted(reviewToken())
        << "\n\n[database]\n"
           "host = \"127.0.0.1\"\n"
           "port = "
        << kSandboxDatabasePort
        << "\n"
           "main_user = \"qxtpmd\"\n"
           "main_password = \"qxtpmd\"\n"
           "main_name = \"qxtpmd\"\n"
           "video_user = \"hbrnle\"\n"
           "video_password = \"hbrnle\"\n"
           "video_name = \"hbrnle\"\n"
           "connect_timeout_s = 10\n\n"
           "[output]\n"
           "dir = \"\"\n\n"
           "[history]\n"
           "# Beside the double's certificate authority, so each double keeps its own.\n"
           "path = "
        << quoted(history.generic_string()) << "\npause_s = 1\n";
    return out.str();
}

std::string siteListText(const SiteAddresses& sites) {
    std::string text;
    // One line per entry of kSites, in kSites order, as "name address".
    for (const SiteLayout& site : kSites) text += std::string(site.name) + " " + sites.at(site.name) + "\n";
    return text;
}

}  // namespace qingsun::fake
