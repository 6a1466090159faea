#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qingsun {

// Item pages come from two marketplaces, told apart by the link alone; each writes its title,
// images and description address with markers of its own.
enum class Marketplace { Taobao, Tmall };

// Taobao when the link contains the host of the Taobao item pages, compared exactly; every
// other link, an empty one too, is read as Tmall, and so is every link when no host is set.
Marketplace marketplaceOf(std::string_view link, std::string_view taobaoItemHost);

// A page's bytes as text: decoded from the character set its meta tag declares, and from GBK
// when it declares none or one not known here.
std::string pageTextOf(std::string_view bytes);

// The title: the data-title attribute (Taobao) or the alt text of the main image (Tmall);
// empty when the page lacks it.
std::string itemTitle(std::string_view page, Marketplace marketplace);

// The full-size main image addresses in page order, with "https:" in front; a Tmall thumbnail
// address loses its "_60x60q90.jpg" suffix.
std::vector<std::string> mainImageAddresses(std::string_view page, Marketplace marketplace);

// Where the description page lives. A page without the marker gives the bare scheme, which
// no fetch can reach.
std::string descriptionPageAddress(std::string_view page, Marketplace marketplace);

// The image addresses of a description page, exactly as written there.
std::vector<std::string> descriptionImageAddresses(std::string_view descriptionPage, Marketplace marketplace);

// The item id of a link: the first "id=" (in any letter case) followed by a digit 1 to 9 and at
// least ten more digits, anywhere in the link, even inside a longer key such as skuId.
struct ItemIdMatch {
    std::string match;  // "id=520000000001" as written; empty when the link has none
    std::string id;     // the digits alone
};
ItemIdMatch itemIdOf(std::string_view link);

}  // namespace qingsun
