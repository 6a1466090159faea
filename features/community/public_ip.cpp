#include "features/community/public_ip.h"

#include "net/fetch_inet.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace qingsun {

std::string lookupPublicIp(const Config& config, const RequestEnvironment& network) {
    if (config.hosts.ipLookup.empty()) return {};
    const InetResult page = fetchUrlInet("http://" + config.hosts.ipLookup + "/ic.asp", {}, network);
    return textBetween(gbkToUtf8(page.body), "<center>", "</center>");
}

}  // namespace qingsun
