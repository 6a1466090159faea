#include "data/json_document.h"

#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "data/json_path_reader.h"
#include "data/json_wide_numbers.h"

namespace qingsun {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

std::string numberText(double value) {
    char buffer[40];
    const int length = std::snprintf(buffer, sizeof buffer, "%.13g", value);
    return std::string(buffer, static_cast<std::size_t>(length));
}

// Members of one name count once, as in a script's object.
int memberCount(const simdjson::dom::object& object) {
    std::vector<std::string_view> names;
    names.reserve(object.size());
    for (const auto field : object) names.push_back(field.key);
    std::sort(names.begin(), names.end());
    return static_cast<int>(std::unique(names.begin(), names.end()) - names.begin());
}

}  // namespace

// Reads are const to the caller; the reader's caches change only how fast they answer.
struct JsonDocument::State {
    simdjson::dom::parser parser;
    JsonPathReader reader;
    // The strings that stand for numbers too wide to parse; empty for nearly every answer.
    std::vector<const char*> wideNumbers;
};

JsonDocument::JsonDocument() : state_(std::make_unique<State>()) {}

JsonDocument::~JsonDocument() = default;

bool JsonDocument::load(std::string_view text) {
    state_->reader.reset(std::nullopt);
    state_->wideNumbers.clear();
    if (text.empty()) return false;
    auto parsed = state_->parser.parse(text.data(), text.size(), true);
    // simdjson refuses a whole answer over one integer past 64 bits or one number past the range
    // of a double (NUMBER_ERROR in the release we build on). Such an answer is still JSON, so it
    // is read again with those numbers quoted, and they read as the text they were sent as.
    // Answers that parse at once pay nothing for this.
    if (parsed.error() == simdjson::NUMBER_ERROR) {
        const std::optional<QuotedNumbers> quoted = quoteWideNumbers(text);
        if (!quoted) return false;
        parsed = state_->parser.parse(quoted->text.data(), quoted->text.size(), true);
        if (parsed.error()) return false;
        state_->wideNumbers = findWideNumbers(parsed.value_unsafe(), quoted->ordinals);
    }
    if (parsed.error() || parsed.value_unsafe().is_null()) return false;
    state_->reader.reset(parsed.value_unsafe());
    return true;
}

std::string JsonDocument::textAt(std::string_view path) const {
    const JsonPlace place = state_->reader.at(path);
    if (place.kind != JsonPlace::Kind::Value) return {};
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
            return jsonTextWithWideNumbers(value, state_->wideNumbers);
    }
    return {};
}

int JsonDocument::countAt(std::string_view path) const {
    const JsonPlace place = state_->reader.at(path);
    if (place.kind != JsonPlace::Kind::Value) return 0;
    switch (place.value.type()) {
        case element_type::ARRAY:
            return static_cast<int>(place.value.get_array().value_unsafe().size());
        case element_type::OBJECT:
            return memberCount(place.value.get_object().value_unsafe());
        default:
            return 0;
    }
}

JsonKind JsonDocument::typeAt(std::string_view path) const {
    const JsonPlace place = state_->reader.at(path);
    if (place.kind == JsonPlace::Kind::Failed) return JsonKind::Other;
    if (place.kind == JsonPlace::Kind::Undefined) return JsonKind::Null;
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
            return isWideNumber(place.value, state_->wideNumbers) ? JsonKind::Number : JsonKind::String;
        case element_type::ARRAY:
            return JsonKind::Array;
        case element_type::OBJECT:
            return JsonKind::Object;
    }
    return JsonKind::Other;
}

}  // namespace qingsun
