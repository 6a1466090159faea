#include "features/search/search_page.h"

#include "settings/config.h"
#include "net/fetch_winhttp.h"
#include "text/leading_integer.h"
#include "text/url_codec.h"

namespace qingsun {

namespace {

// No response head, or one whose body broke off: the numbered message says the exchange itself
// failed. Any other status means the service answered, if not with a result page.
bool transportFailed(const WinHttpResult& result) {
    if (result.responseHeaders.empty()) return true;
    const std::string numbered = winHttpFailureMessage(static_cast<int>(leadingInteger(result.statusText)));
    return !numbered.empty() && numbered == result.statusText;
}

}  // namespace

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
        return {false, PageOutcome::Unreachable, "没有配置搜索服务地址（hosts.search）"};
    }
    const WinHttpResult result = fetchUrlWinHttp(url, {}, context.network);
    // The answer carries percent escapes inside its texts; the whole page is decoded before it
    // is parsed. A page that then is not JSON contributes no items.
    const bool parsed = document.load(urlDecode(result.text, Charset::Utf8));
    const PageOutcome refused = transportFailed(result) ? PageOutcome::Unreachable : PageOutcome::NotAResultPage;
    if (!result.statusText.starts_with('2')) return {false, refused, result.statusText};
    // A login, verification or block page comes back as HTML instead of the result list.
    if (!parsed) return {false, PageOutcome::NotAResultPage, "返回的不是搜索结果页"};
    // JSON without the item list is a layout the search no longer understands, not an empty page.
    if (document.typeAt("listItem") != JsonKind::Array)
        return {true, PageOutcome::NotAResultPage, "搜索结果页没有商品列表（listItem）"};
    return {true, PageOutcome::ResultPage, {}};
}

void reportSearchUnreachable(Controls& controls, const PageFetch& last) {
    controls.showMessage("无法连接搜索服务：" + last.problem, "朔岚电商学院友情提示：", MessageIcon::Warning);
}

}  // namespace qingsun
