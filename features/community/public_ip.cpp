#include "features/community/public_ip.h"

#include "net/fetch_inet.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace qingsun {

PublicIpLookup lookupPublicIp(const Config& config, const RequestEnvironment& network) {
    if (config.hosts.ipLookup.empty()) return {};
    const InetResult page = fetchUrlInet("http://" + config.hosts.ipLookup + "/ic.asp", {}, network);
    // No response head: nothing answered, which is not the same as a page without an address.
    if (page.responseHeaders.empty()) return {false, {}, page.error};
    return {true, textBetween(gbkToUtf8(page.body), "<center>", "</center>")};
}

}  // namespace qingsun
