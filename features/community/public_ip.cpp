/*
 * Fetches the configured lookup page and takes the text between its first center markers, read as
 * GBK and stored as UTF-8. A reply with no headers counts as unanswered; over-long pages and
 * addresses are cut, with a note for the user.
 */
#include "features/community/public_ip.h"

#include "net/fetch_inet.h"
#include "text/code_page.h"
#include "text/text_helpers.h"
#include "text/utf8.h"

namespace qingsun {

PublicIpLookup lookupPublicIp(const Config& config, const RequestEnvironment& network) {
    // With no host configured, the default result counts as answered, with empty text.
    if (config.hosts.ipLookup.empty()) return {};
    const InetResult page = fetchUrlInet("http://" + config.hosts.ipLookup + "/ic.asp", {}, network);
    // No response head: nothing answered, which is not the same as a page without an address.
    if (page.responseHeaders.empty()) return {false, {}, page.error};
    PublicIpLookup found;
    std::string_view head = page.body;
    if (head.size() > kLookupPageLimit) {
        head = head.substr(0, kLookupPageLimit);
        found.cut = "公网地址查询的回应过长（" + std::to_string(page.body.size()) + " 字节），只读了前 " +
                    std::to_string(kLookupPageLimit) + " 字节";
    }
    found.text = textBetween(gbkToUtf8(head), "<center>", "</center>");
    if (found.text.size() > kAddressTextLimit) {
        found.text = truncateUtf8(std::move(found.text), kAddressTextLimit);
        // The note gives the length actually kept, joined to any earlier note with '；'.
        found.cut += std::string(found.cut.empty() ? "" : "；") + "公网地址查询给出的地址过长，只保存了前 " +
                     std::to_string(found.text.size()) + " 字节";
    }
    return found;
}

}  // namespace qingsun
