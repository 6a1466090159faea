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

PageFetch loadSearchPage(JsonDocument& document, const AppContext& context, std::string_view keyword, long long page) {
    const std::string url = searchPageUrl(context.config.hosts.search, keyword, page);
    if (url.empty()) {
        document.load({});
        return {false, "没有配置搜索服务地址（hosts.search）"};
    }
    const WinHttpResult result = fetchUrlWinHttp(url, {}, context.network);
    // The answer carries percent escapes inside its texts; the whole page is decoded before it
    // is parsed. A page that then is not JSON contributes no items.
    const bool parsed = document.load(urlDecode(result.text, Charset::Utf8));
    if (!result.statusText.starts_with('2')) return {false, result.statusText};
    // A login, verification or block page comes back as HTML instead of the result list.
    if (!parsed) return {false, "返回的不是搜索结果页"};
    return {true, {}};
}

void reportSearchUnreachable(Controls& controls, const PageFetch& last) {
    controls.showMessage("无法连接搜索服务：" + last.problem, "朔岚电商学院友情提示：", MessageIcon::Warning);
}

}  // namespace qingsun
