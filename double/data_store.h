#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qingsun::fake {

struct SearchKeyword {
    std::string text;
    int pages = 0;
    int index = 0;  // its place in the file, which numbers its items
};

struct SuggestStem {
    std::string text;
    std::vector<std::pair<std::string, std::string>> suggestions;  // keyword, search volume
    std::vector<std::pair<std::string, std::string>> hotTags;      // name, type ("hot" or "")
};

struct ItemEntry {
    bool tmall = false;
    std::string id;
    std::string title;
    std::string seller;
    std::vector<std::string> images;
    std::vector<std::string> descriptionImages;
    int reviews = 0;
    // How the item page is written: "gbk" (the marketplace's own), "utf-8", or "" for GBK
    // bytes with no charset declared at all.
    std::string charset = "gbk";
    // Photos per review, repeated over the reviews from review 1; empty: the default rule.
    std::vector<int> reviewPhotos;
    // Appended to the text of review 2, for texts that trip a careless JSONP cut.
    std::string reviewAside;
    // False for an item whose Tmall review answers never say how many pages there are.
    bool pageCount = true;
    // From this review on (0: none), photos are slow images.
    int slowReviewsFrom = 0;
};

// Members of one profile in the order the service writes them.
using AccountFields = std::vector<std::pair<std::string, std::string>>;

struct ShelfEntry {
    std::string id, create, start, end, title, img;
};

// Everything the double answers from files in its data folder.
struct DataStore {
    std::vector<SearchKeyword> keywords;
    std::vector<SuggestStem> stems;
    std::vector<ItemEntry> items;
    std::map<std::string, AccountFields> accounts;
    std::vector<ShelfEntry> shelf;
    std::map<std::string, std::string> images;  // file name to bytes
    std::string version;
    std::string notice;  // UTF-8; served as GBK

    const ItemEntry* item(const std::string& id, bool tmall) const;
    const ItemEntry* itemById(const std::string& id) const;
    // The bytes for an image name: its own file when there is one, else one of the same kind.
    const std::string* image(const std::string& name) const;
};

// Reads the data folder; false with a message naming the file when something is missing or wrong.
bool loadDataStore(const std::filesystem::path& folder, DataStore& store, std::string& error);

}  // namespace qingsun::fake
