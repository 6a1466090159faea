/*
 * Turns an item page into the parts the content features use. It works out which marketplace a
 * link belongs to, decodes the page bytes to UTF-8, and then reads the title, main images,
 * description page address, description images and item id. Each part is found by fixed text
 * markers or regex patterns, which differ between the two Marketplace values. Every extractor
 * works on decoded text, so pageTextOf runs before them.
 */
#include "features/content/item_page.h"

#include "data/charset_decode.h"
#include "data/regex_object.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace qingsun {

namespace {

// Gathers group 1 of every match in match order; matches are numbered from 1, and no match gives
// an empty vector.
std::vector<std::string> firstGroups(RegexObject& regex) {
    std::vector<std::string> groups;
    for (int match = 1; match <= regex.matchCount(); ++match) groups.push_back(regex.groupText(match, 1));
    return groups;
}

// Runs the pattern once over the whole text; quoteMarkers is passed through for the patterns
// written with the #引号 marker.
std::vector<std::string> captures(std::string_view pattern, std::string_view text, bool quoteMarkers) {
    RegexObject regex;
    RegexOptions options;
    options.quoteMarkers = quoteMarkers;
    regex.execute(pattern, text, options);
    return firstGroups(regex);
}

}  // namespace

Marketplace marketplaceOf(std::string_view link, std::string_view taobaoItemHost) {
    // An empty host gives Tmall before any search is made.
    if (taobaoItemHost.empty()) return Marketplace::Tmall;
    return findText(link, taobaoItemHost) != std::string_view::npos ? Marketplace::Taobao : Marketplace::Tmall;
}

std::string pageTextOf(std::string_view bytes) {
    // When decodeToUtf8 gives no text for the declared charset, the bytes are read as GBK.
    if (std::optional<std::string> text = decodeToUtf8(bytes, declaredCharset(bytes))) return *std::move(text);
    return gbkToUtf8(bytes);
}

std::string itemTitle(std::string_view page, Marketplace marketplace) {
    if (marketplace == Marketplace::Taobao) return textBetween(page, "data-title=\"", "\"");
    // The booth image's alt text; the pattern ends with the space before the next attribute.
    RegexObject regex;
    // The lazy groups stop at the first closing quote, so the alt text is everything up to its own
    // quote.
    regex.execute("<img id=\"J_ImgBooth\" alt=\"(.*?)\" src=\"(.*?)\" ", page);
    return regex.groupText(1, 1);
}

std::vector<std::string> mainImageAddresses(std::string_view page, Marketplace marketplace) {
    std::vector<std::string> addresses;
    if (marketplace == Marketplace::Taobao) {
        // A list of quoted addresses; the appended comma ends the last one like the others.
        const std::string list = textBetween(page, "auctionImages    : [", "]") + ",";
        // For example, "//a.jpg","//b.jpg" with the comma added yields //a.jpg and //b.jpg, each
        // then given "https:".
        for (const std::string& address : captures("#引号(.*?)#引号,", list, true)) addresses.push_back("https:" + address);
    } else {
        // The thumbnails sit in anchors whose href is "#".
        for (const std::string& address : captures("<a href=#引号##引号><img src=#引号(.*?)#引号", page, true))
            addresses.push_back(replaceAll("https:" + address, "_60x60q90.jpg", "", LetterCase::Ignore));
    }
    return addresses;
}

std::string descriptionPageAddress(std::string_view page, Marketplace marketplace) {
    if (marketplace == Marketplace::Taobao)
        return "http:" + textBetween(page, "descUrl          : location.protocol==='http:' ? '", "'");
    // The Tmall marker holds a scheme-less address, so "https:" is put in front.
    return "https:" + textBetween(page, "\"httpsDescUrl\":\"", "\"");
}

std::vector<std::string> descriptionImageAddresses(std::string_view descriptionPage, Marketplace marketplace) {
    // Only the Taobao pattern uses quote markers; the Tmall one matches literal quotes around the
    // src.
    if (marketplace == Marketplace::Taobao) return captures("src=#引号(.*?)#引号", descriptionPage, true);
    return captures("<img align=\"absmiddle\" src=\"(.*?)\">", descriptionPage, false);
}

ItemIdMatch itemIdOf(std::string_view link) {
    RegexObject regex;
    // For "?id=520000000001&x=1" the first match is "id=520000000001": one digit from 1 to 9 and
    // eleven more.
    regex.execute("id=[1-9][0-9]{10,}", link);
    ItemIdMatch id;
    id.match = regex.matchText(1);
    // Removing "id=" in any case leaves the digits, "520000000001"; with no match both fields stay
    // empty.
    id.id = replaceAll(id.match, "id=", "", LetterCase::Ignore);
    return id;
}

}  // namespace qingsun
