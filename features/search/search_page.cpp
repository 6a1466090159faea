#include "features/search/search_page.h"

#include "settings/config.h"
#include "net/fetch_winhttp.h"
#include "text/url_codec.h"

namespace qingsun {

std::string searchPageUrl(std::string_view host, std::string_view keyword, long long page) {
    if (host.empty()) return {};
    // Every query value but q and page is what the marketplace's own mobile page sends.
    std::string url = "https://";
    url.append(host);
    url += "/search?event_submit_do_new_search_auction=1&_input_charset=utf-8&topSearch=1&atype=b&searchfrom=1"
           "&action=home%3Aredirect_app_action&from=1&q=";
    url += urlEncode(keyword, Charset::Utf8);
    url += "&sst=1&n=20&buying=buyitnow&m=api4h5&abtest=14&wlsort=14&page=";
    url += std::to_string(page);
    return url;
}

void loadSearchPage(JsonDocument& document, const AppContext& context, std::string_view keyword, long long page) {
    const std::string url = searchPageUrl(context.config.hosts.search, keyword, page);
    if (url.empty()) {
        document.load({});
        return;
    }
    const WinHttpResult result = fetchUrlWinHttp(url, {}, context.network);
    // The answer carries percent escapes inside its texts; the whole page is decoded before it
    // is parsed. A page that then is not JSON simply contributes no items.
    document.load(urlDecode(result.text, Charset::Utf8));
}

}  // namespace qingsun
