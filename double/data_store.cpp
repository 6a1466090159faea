/*
 * Loads the double's canned data from one folder: four TOML files in a fixed order, then the image
 * files and the version and notice texts. The small helpers read TOML nodes leniently: a missing
 * key or wrong type gives an empty or zero value instead of an error. Only a TOML syntax error, or
 * missing keywords, items or version, fails the load. The lookup methods scan the loaded vectors
 * and map in order.
 */
#include "double/data_store.h"

#include <fstream>
#include <sstream>

#include <toml++/toml.h>

namespace qingsun::fake {

namespace {

// An unreadable file gives an empty string; for version.txt that makes the load fail below.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Missing or non-string nodes read as "".
std::string text(const toml::node_view<const toml::node>& node) { return node.value_or(std::string()); }

// Anything but an array gives an empty list; non-string elements read as "".
std::vector<std::string> texts(const toml::node_view<const toml::node>& node) {
    std::vector<std::string> values;
    if (const toml::array* array = node.as_array())
        for (const toml::node& element : *array) values.push_back(element.value_or(std::string()));
    return values;
}

std::vector<int> numbers(const toml::node_view<const toml::node>& node) {
    std::vector<int> values;
    if (const toml::array* array = node.as_array())
        for (const toml::node& element : *array) values.push_back(element.value_or(0));
    return values;
}

// Only elements that are two-element arrays are kept; others are skipped without error.
std::vector<std::pair<std::string, std::string>> pairs(const toml::node_view<const toml::node>& node) {
    std::vector<std::pair<std::string, std::string>> values;
    if (const toml::array* array = node.as_array())
        for (const toml::node& element : *array)
            if (const toml::array* pair = element.as_array(); pair && pair->size() == 2)
                values.emplace_back((*pair)[0].value_or(std::string()), (*pair)[1].value_or(std::string()));
    return values;
}

// Calls each for every table in the array under key (TOML's [[key]] sections), skipping other
// elements and doing nothing when the key is absent.
template <typename Each>
void forEachTable(const toml::table& root, const char* key, Each each) {
    if (const toml::array* array = root[key].as_array())
        for (const toml::node& element : *array)
            if (const toml::table* table = element.as_table()) each(*table);
}

}  // namespace

// The same id may appear in both the taobao and tmall lists, so both must match; the first such
// entry wins.
const ItemEntry* DataStore::item(const std::string& id, bool tmall) const {
    for (const ItemEntry& entry : items)
        if (entry.id == id && entry.tmall == tmall) return &entry;
    return nullptr;
}

const ItemEntry* DataStore::itemById(const std::string& id) const {
    for (const ItemEntry& entry : items)
        if (entry.id == id) return &entry;
    return nullptr;
}

// An exact file name wins. Otherwise the name's hash picks among images with the same extension,
// dot included, so an unknown "x.jpg" maps to one .jpg image consistently within a run. A name
// without a dot, or with no image of its kind, gives null.
const std::string* DataStore::image(const std::string& name) const {
    if (const auto own = images.find(name); own != images.end()) return &own->second;
    const std::size_t dot = name.rfind('.');
    const std::string kind = dot == std::string::npos ? std::string() : name.substr(dot);
    std::vector<const std::string*> sameKind;
    for (const auto& [file, bytes] : images)
        if (file.ends_with(kind)) sameKind.push_back(&bytes);
    if (kind.empty() || sameKind.empty()) return nullptr;
    return sameKind[std::hash<std::string>{}(name) % sameKind.size()];
}

bool loadDataStore(const std::filesystem::path& folder, DataStore& store, std::string& error) {
    // Names the file being parsed, so a parse error can report it.
    const char* current = "";
    try {
        current = "search.toml";
        const toml::table search = toml::parse_file((folder / current).string());
        forEachTable(search, "keyword", [&](const toml::table& table) {
            // Each keyword also records its position in the list as its index.
            store.keywords.push_back({text(table["text"]), table["pages"].value_or(0),
                                      static_cast<int>(store.keywords.size())});
        });

        current = "suggest.toml";
        const toml::table suggest = toml::parse_file((folder / current).string());
        forEachTable(suggest, "stem", [&](const toml::table& table) {
            store.stems.push_back({text(table["text"]), pairs(table["suggestions"]), pairs(table["hot_tags"])});
        });

        current = "items.toml";
        const toml::table items = toml::parse_file((folder / current).string());
        // Taobao entries are loaded before tmall ones.
        for (const bool tmall : {false, true}) {
            forEachTable(items, tmall ? "tmall" : "taobao", [&](const toml::table& table) {
                ItemEntry item{tmall, text(table["id"]), text(table["title"]), text(table["seller"]),
                               texts(table["images"]), texts(table["description_images"]),
                               table["reviews"].value_or(0)};
                // Defaults when absent: charset gbk, pageCount true, slowReviewsFrom 0.
                item.charset = table["charset"].value_or(std::string("gbk"));
                item.reviewPhotos = numbers(table["review_photos"]);
                item.reviewAside = text(table["review_aside"]);
                item.pageCount = table["page_count"].value_or(true);
                item.slowReviewsFrom = table["slow_reviews_from"].value_or(0);
                store.items.push_back(std::move(item));
            });
        }

        current = "reputation.toml";
        const toml::table reputation = toml::parse_file((folder / current).string());
        forEachTable(reputation, "account", [&](const toml::table& table) {
            AccountFields fields;
            // Every key of the account table is kept in file order, with non-string values read as
            // "".
            for (const auto& [key, value] : table) fields.emplace_back(std::string(key.str()), value.value_or(std::string()));
            // Keyed by the account field, so a repeated account replaces the earlier one.
            store.accounts[text(table["account"])] = std::move(fields);
        });
        forEachTable(reputation, "shelf", [&](const toml::table& table) {
            store.shelf.push_back({text(table["id"]), text(table["create"]), text(table["start"]), text(table["end"]),
                                   text(table["title"]), text(table["img"])});
        });
    } catch (const toml::parse_error& problem) {
        // Reported as file:line: description, using the line where the problem starts.
        error = (folder / current).string() + ":" + std::to_string(problem.source().begin.line) + ": " +
                std::string(problem.description());
        return false;
    }

    std::error_code missing;
    // The images folder is optional: with the error code, a missing folder yields no entries
    // instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "images", missing))
        if (entry.is_regular_file()) store.images[entry.path().filename().string()] = readFile(entry.path());
    store.version = readFile(folder / "version.txt");
    store.notice = readFile(folder / "notice.txt");
    // Only keywords, items and the version are required; images, notice and the other tables may
    // be empty.
    if (store.keywords.empty() || store.items.empty() || store.version.empty()) {
        error = "the data folder " + folder.string() + " is incomplete";
        return false;
    }
    return true;
}

}  // namespace qingsun::fake
