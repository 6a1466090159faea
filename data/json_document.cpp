#include "data/json_document.h"

#include <simdjson.h>

#include <charconv>
#include <cstdio>
#include <optional>

namespace qingsun {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Where a path leads: a value, a value that does not exist (reads as null), or nowhere (a
// step was taken from a missing value or from null, which a script engine refuses).
struct Place {
    enum class Kind { Value, Undefined, Failed } kind = Kind::Failed;
    element value;
};

Place failed() { return {}; }
Place undefinedValue() { return {Place::Kind::Undefined, {}}; }

// Duplicate names: the last one wins, as it does when the text is read as a script object.
Place memberOf(const element& object, std::string_view name) {
    Place found = undefinedValue();
    const simdjson::dom::object fields = object.get_object().value_unsafe();
    for (const auto field : fields) {
        if (field.key == name) found = {Place::Kind::Value, field.value};
    }
    return found;
}

Place step(const Place& from, std::string_view name, std::optional<std::size_t> index) {
    if (from.kind != Place::Kind::Value) return failed();
    const element_type type = from.value.type();
    if (type == element_type::NULL_VALUE) return failed();
    if (type == element_type::OBJECT) return memberOf(from.value, name);
    if (type == element_type::ARRAY && index) {
        const auto item = from.value.get_array().value_unsafe().at(*index);
        if (item.error()) return undefinedValue();
        return {Place::Kind::Value, item.value_unsafe()};
    }
    return undefinedValue();  // a member of a number, string or boolean does not exist
}

bool isNameByte(char c) { return c != '.' && c != '[' && c != ']'; }

// Follows a path from the root; a malformed path leads nowhere.
Place follow(const element& root, std::string_view path) {
    Place place{Place::Kind::Value, root};
    std::size_t at = 0;
    bool first = true;
    while (at < path.size()) {
        if (path[at] == '[') {
            const std::size_t close = path.find(']', at);
            if (close == std::string_view::npos || close == at + 1) return failed();
            const std::string_view digits = path.substr(at + 1, close - at - 1);
            std::size_t index = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (error != std::errc() || end != digits.data() + digits.size()) return failed();
            // On an object "[3]" names the member "3", as a script engine reads it.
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

std::string numberText(double value) {
    char buffer[40];
    const int length = std::snprintf(buffer, sizeof buffer, "%.13g", value);
    return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace

struct JsonDocument::State {
    simdjson::dom::parser parser;
    std::optional<element> root;  // empty before a successful load

    // A document that failed to load reads as null.
    Place at(std::string_view path) const {
        if (!root) return path.empty() ? undefinedValue() : failed();
        return follow(*root, path);
    }
};

JsonDocument::JsonDocument() : state_(std::make_unique<State>()) {}

JsonDocument::~JsonDocument() = default;

bool JsonDocument::load(std::string_view text) {
    state_->root.reset();
    if (text.empty()) return false;
    const auto parsed = state_->parser.parse(text.data(), text.size(), true);
    if (parsed.error() || parsed.value_unsafe().is_null()) return false;
    state_->root = parsed.value_unsafe();
    return true;
}

std::string JsonDocument::textAt(std::string_view path) const {
    const Place place = state_->at(path);
    if (place.kind != Place::Kind::Value) return {};
    const element& value = place.value;
    switch (value.type()) {
        case element_type::STRING:
            return std::string(value.get_string().value_unsafe());
        case element_type::INT64:
        case element_type::UINT64:
        case element_type::DOUBLE:
            return numberText(value.get_double().value_unsafe());
        case element_type::BOOL:
            return value.get_bool().value_unsafe() ? "True" : "False";
        case element_type::NULL_VALUE:
            return {};
        case element_type::ARRAY:
        case element_type::OBJECT:
            return simdjson::to_string(value);
    }
    return {};
}

int JsonDocument::countAt(std::string_view path) const {
    const Place place = state_->at(path);
    if (place.kind != Place::Kind::Value) return 0;
    switch (place.value.type()) {
        case element_type::ARRAY:
            return static_cast<int>(place.value.get_array().value_unsafe().size());
        case element_type::OBJECT:
            return static_cast<int>(place.value.get_object().value_unsafe().size());
        default:
            return 0;
    }
}

JsonKind JsonDocument::typeAt(std::string_view path) const {
    const Place place = state_->at(path);
    if (place.kind == Place::Kind::Failed) return JsonKind::Other;
    if (place.kind == Place::Kind::Undefined) return JsonKind::Null;
    switch (place.value.type()) {
        case element_type::NULL_VALUE:
            return JsonKind::Null;
        case element_type::BOOL:
            return JsonKind::Boolean;
        case element_type::INT64:
        case element_type::UINT64:
        case element_type::DOUBLE:
            return JsonKind::Number;
        case element_type::STRING:
            return JsonKind::String;
        case element_type::ARRAY:
            return JsonKind::Array;
        case element_type::OBJECT:
            return JsonKind::Object;
    }
    return JsonKind::Other;
}

}  // namespace qingsun
