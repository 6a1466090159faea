/*
 * Resolves paths against a parsed simdjson document and keeps two caches between calls.
 * JsonPathReader::at splits a path before its last part. The prefix's place and its MemberList are
 * kept while later paths share that prefix, and a prefix ending in an index keeps its parent
 * array's ElementList while only the index changes. follow and step do the uncached walking. A new
 * document needs reset before at, since cached places and iterators belong to the old one.
 */
#include "data/json_path_reader.h"

#include <algorithm>
#include <charconv>

namespace qingsun {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

JsonPlace failed() { return {}; }
JsonPlace undefinedValue() { return {JsonPlace::Kind::Undefined, {}}; }
JsonPlace valueAt(const element& value) { return {JsonPlace::Kind::Value, value}; }

// A name's length (up to 0xFFFF), first and last byte in one number; equal names have equal tags.
std::uint32_t nameTag(std::string_view name) {
    if (name.empty()) return 0;
    // For "title" the tag holds length 5 in the high half, then 't' and 'e'. Clamping the length
    // can only give unequal names one tag, never equal names two; only the empty name gets 0.
    const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(name.size(), 0xFFFF));
    return length << 16 | static_cast<std::uint32_t>(static_cast<unsigned char>(name.front())) << 8 |
           static_cast<unsigned char>(name.back());
}

bool isObject(const JsonPlace& place) {
    return place.kind == JsonPlace::Kind::Value && place.value.type() == element_type::OBJECT;
}

bool isArray(const JsonPlace& place) {
    return place.kind == JsonPlace::Kind::Value && place.value.type() == element_type::ARRAY;
}

// Of members with one name the last one counts, as in a script's object, so a lookup reads the
// whole object.
JsonPlace memberOf(const element& object, std::string_view name) {
    JsonPlace found = undefinedValue();
    const simdjson::dom::object members = object.get_object().value_unsafe();
    for (const auto field : members)
        if (field.key == name) found = valueAt(field.value);
    return found;
}

JsonPlace step(const JsonPlace& from, std::string_view name, std::optional<std::size_t> index) {
    // Only a Value can be stepped from, so with "a" missing, "a.b" gives Undefined but "a.b.c"
    // gives Failed. An array takes only an index; a name on an array, or any part on a scalar,
    // gives Undefined.
    if (from.kind != JsonPlace::Kind::Value) return failed();
    const element_type type = from.value.type();
    if (type == element_type::NULL_VALUE) return failed();
    // On an object "[3]" names the member "3", as a script engine reads it.
    if (type == element_type::OBJECT) return memberOf(from.value, name);
    if (type == element_type::ARRAY && index) {
        const auto item = from.value.get_array().value_unsafe().at(*index);
        if (item.error()) return undefinedValue();
        return valueAt(item.value_unsafe());
    }
    return undefinedValue();  // a member of a number, string or boolean does not exist
}

bool isNameByte(char c) { return c != '.' && c != '[' && c != ']'; }

std::optional<std::size_t> parseIndex(std::string_view digits) {
    // from_chars into an unsigned rejects a sign, and an empty, partial or overflowing parse gives
    // nullopt, so "[]", "[-1]" and "[1x]" all fail the path.
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return index;
}

// Follows a path from a place (the root when atRoot, where the path may begin with a bare
// name); a malformed path leads nowhere.
JsonPlace follow(JsonPlace place, std::string_view path, bool atRoot) {
    std::size_t at = 0;
    bool first = atRoot;
    while (at < path.size()) {
        if (path[at] == '[') {
            const std::size_t close = path.find(']', at);
            if (close == std::string_view::npos) return failed();
            const std::string_view digits = path.substr(at + 1, close - at - 1);
            const std::optional<std::size_t> index = parseIndex(digits);
            if (!index) return failed();
            place = step(place, digits, index);
            at = close + 1;
        } else {
            if (path[at] == '.') {
                ++at;
            } else if (!first) {
                return failed();
            }
            const std::size_t begin = at;
            while (at < path.size() && isNameByte(path[at])) ++at;
            // An empty name, as in "a..b" or a trailing '.', fails the path.
            if (at == begin) return failed();
            place = step(place, path.substr(begin, at - begin), std::nullopt);
        }
        first = false;
    }
    return place;
}

// The start of the last part of a path ("." or "["), or 0 when the path has one part.
std::size_t lastPartStart(std::string_view path) {
    // Stopping above 1 keeps a part that opens the path, like "[0]" or ".id", from leaving an
    // empty prefix; "[0].id" splits at 3.
    for (std::size_t at = path.size(); at > 1; --at) {
        if (path[at - 1] == '.' || path[at - 1] == '[') return at - 1;
    }
    return 0;
}

}  // namespace

void JsonPathReader::MemberList::reset(const JsonPlace& place) {
    // knownTags_ is kept across reset, so the next object can compare its tags with this one's.
    listed_.clear();
    listedAll_ = false;
    if (!isObject(place)) {
        next_ = end_ = {};
        return;
    }
    const simdjson::dom::object object = place.value.get_object().value_unsafe();
    next_ = object.begin();
    end_ = object.end();
}

void JsonPathReader::MemberList::listAll() {
    for (; next_ != end_; ++next_) {
        const std::string_view name = next_.key();
        listed_.push_back({nameTag(name), name, next_.value()});
    }
    listedAll_ = true;
    // Tags equal, in order, to a set already found all different are all different too, so no sort
    // is needed.
    distinctTags_ = !knownTags_.empty() &&
                    std::equal(listed_.begin(), listed_.end(), knownTags_.begin(), knownTags_.end(),
                               [](const Member& member, std::uint32_t tag) { return member.tag == tag; });
    if (distinctTags_) return;
    // knownTags_ keeps document order for the next comparison and is emptied when tags repeat, so
    // it only holds distinct sets.
    knownTags_.clear();
    for (const Member& member : listed_) knownTags_.push_back(member.tag);
    std::vector<std::uint32_t> sorted = knownTags_;
    std::sort(sorted.begin(), sorted.end());
    distinctTags_ = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    if (!distinctTags_) knownTags_.clear();
}

JsonPlace JsonPathReader::MemberList::find(std::string_view name) {
    if (!listedAll_) listAll();
    const std::uint32_t tag = nameTag(name);
    if (distinctTags_) {
        // With distinct tags the first tag match is the only candidate: if its name differs, no
        // member has the name.
        for (const Member& member : listed_)
            if (member.tag == tag) return member.name == name ? valueAt(member.value) : undefinedValue();
    } else {
        // Tags repeat, so names may too; searching from the end makes the last duplicate win.
        for (auto member = listed_.rbegin(); member != listed_.rend(); ++member)
            if (member->tag == tag && member->name == name) return valueAt(member->value);
    }
    return undefinedValue();
}

void JsonPathReader::ElementList::reset(const JsonPlace& place) {
    listed_.clear();
    if (!isArray(place)) {
        next_ = end_ = {};
        return;
    }
    const simdjson::dom::array array = place.value.get_array().value_unsafe();
    next_ = array.begin();
    end_ = array.end();
}

JsonPlace JsonPathReader::ElementList::at(std::size_t index) {
    // Reading [0], [1], [2] in turn walks the array once; an index past the end walks to the end
    // and gives Undefined.
    while (listed_.size() <= index && next_ != end_) {
        listed_.push_back(*next_);
        ++next_;
    }
    if (index < listed_.size()) return valueAt(listed_[index]);
    return undefinedValue();
}

void JsonPathReader::reset(std::optional<element> root) {
    // Only the flags are cleared; at rebuilds a cache whose flag is false before using it.
    root_ = root;
    objectCached_ = false;
    arrayCached_ = false;
}

JsonPlace JsonPathReader::at(std::string_view path) {
    if (!root_) return path.empty() ? undefinedValue() : failed();
    const std::size_t last = lastPartStart(path);
    // One-part paths go straight from the root and leave both caches alone.
    if (last == 0) return follow(valueAt(*root_), path, true);

    const std::string_view prefix = path.substr(0, last);
    if (!objectCached_ || prefix != objectPath_) {
        objectPlace_ = resolvePrefix(prefix);
        objectPath_.assign(prefix);
        objectIsObject_ = isObject(objectPlace_);
        members_.reset(objectPlace_);
        objectCached_ = true;
    }
    const std::string_view rest = path.substr(last);
    // A ".name" on an object goes to the cached member list; anything else goes through follow
    // from the cached place.
    if (objectIsObject_ && rest.size() > 1 && rest[0] == '.') return members_.find(rest.substr(1));
    return follow(objectPlace_, rest, false);
}

JsonPlace JsonPathReader::resolvePrefix(std::string_view prefix) {
    // "listItem[k]": index the array behind it, remembered from the previous k.
    const std::size_t open = prefix.ends_with(']') ? prefix.rfind('[') : std::string_view::npos;
    // A prefix not ending in an index, or a bare index like "[0]", is followed from the root
    // uncached.
    if (open == std::string_view::npos || open == 0) return follow(valueAt(*root_), prefix, true);
    const std::string_view digits = prefix.substr(open + 1, prefix.size() - open - 2);
    const std::optional<std::size_t> index = parseIndex(digits);
    if (!index) return failed();

    const std::string_view parent = prefix.substr(0, open);
    // For "listItem[0]" then "listItem[1]" the parent stays "listItem", so elements_ goes on from
    // where it stopped.
    if (!arrayCached_ || parent != arrayPath_) {
        arrayPlace_ = follow(valueAt(*root_), parent, true);
        arrayPath_.assign(parent);
        elements_.reset(arrayPlace_);
        arrayCached_ = true;
    }
    if (isArray(arrayPlace_)) return elements_.at(*index);
    // A parent that is not an array steps as follow would: an object reads member "k"; null or a
    // missing value fails.
    return step(arrayPlace_, digits, index);
}

}  // namespace qingsun
