#include "data/json_path_reader.h"

#include <charconv>

namespace qingsun {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

JsonPlace failed() { return {}; }
JsonPlace undefinedValue() { return {JsonPlace::Kind::Undefined, {}}; }
JsonPlace valueAt(const element& value) { return {JsonPlace::Kind::Value, value}; }

bool isObject(const JsonPlace& place) {
    return place.kind == JsonPlace::Kind::Value && place.value.type() == element_type::OBJECT;
}

bool isArray(const JsonPlace& place) {
    return place.kind == JsonPlace::Kind::Value && place.value.type() == element_type::ARRAY;
}

// Of duplicate names the first one is read, so a lookup stops at its match.
JsonPlace memberOf(const element& object, std::string_view name) {
    const auto member = object.get_object().value_unsafe().at_key(name);
    if (member.error()) return undefinedValue();
    return valueAt(member.value_unsafe());
}

JsonPlace step(const JsonPlace& from, std::string_view name, std::optional<std::size_t> index) {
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
            if (at == begin) return failed();
            place = step(place, path.substr(begin, at - begin), std::nullopt);
        }
        first = false;
    }
    return place;
}

// The start of the last part of a path ("." or "["), or 0 when the path has one part.
std::size_t lastPartStart(std::string_view path) {
    for (std::size_t at = path.size(); at > 1; --at) {
        if (path[at - 1] == '.' || path[at - 1] == '[') return at - 1;
    }
    return 0;
}

}  // namespace

void JsonPathReader::MemberList::reset(const JsonPlace& place) {
    listed_.clear();
    if (!isObject(place)) {
        next_ = end_ = {};
        return;
    }
    const simdjson::dom::object object = place.value.get_object().value_unsafe();
    next_ = object.begin();
    end_ = object.end();
}

JsonPlace JsonPathReader::MemberList::find(std::string_view name) {
    for (const auto& [key, value] : listed_) {
        if (key == name) return valueAt(value);
    }
    while (next_ != end_) {
        const std::string_view key = next_.key();
        listed_.emplace_back(key, next_.value());
        ++next_;
        if (key == name) return valueAt(listed_.back().second);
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
    while (listed_.size() <= index && next_ != end_) {
        listed_.push_back(*next_);
        ++next_;
    }
    if (index < listed_.size()) return valueAt(listed_[index]);
    return undefinedValue();
}

void JsonPathReader::reset(std::optional<element> root) {
    root_ = root;
    objectCached_ = false;
    arrayCached_ = false;
}

JsonPlace JsonPathReader::at(std::string_view path) {
    if (!root_) return path.empty() ? undefinedValue() : failed();
    const std::size_t last = lastPartStart(path);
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
    if (objectIsObject_ && rest.size() > 1 && rest[0] == '.') return members_.find(rest.substr(1));
    return follow(objectPlace_, rest, false);
}

JsonPlace JsonPathReader::resolvePrefix(std::string_view prefix) {
    // "listItem[k]": index the array behind it, remembered from the previous k.
    const std::size_t open = prefix.ends_with(']') ? prefix.rfind('[') : std::string_view::npos;
    if (open == std::string_view::npos || open == 0) return follow(valueAt(*root_), prefix, true);
    const std::string_view digits = prefix.substr(open + 1, prefix.size() - open - 2);
    const std::optional<std::size_t> index = parseIndex(digits);
    if (!index) return failed();

    const std::string_view parent = prefix.substr(0, open);
    if (!arrayCached_ || parent != arrayPath_) {
        arrayPlace_ = follow(valueAt(*root_), parent, true);
        arrayPath_.assign(parent);
        elements_.reset(arrayPlace_);
        arrayCached_ = true;
    }
    if (isArray(arrayPlace_)) return elements_.at(*index);
    return step(arrayPlace_, digits, index);
}

}  // namespace qingsun
