#pragma once

#include <simdjson.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qingsun {

// Numbers a parsed document cannot hold: integers beyond 64 bits (ids some services send) and
// numbers beyond the range of a double. simdjson refuses a whole answer over one of them, so
// such an answer is parsed again with each of them in quotes, and the strings that stand for
// them are told apart afterwards by where their text lies.

struct QuotedNumbers {
    std::string text;                  // the answer, each out-of-range number in quotes
    std::vector<std::size_t> ordinals; // which string values, counted in document order, they are
};

// The answer with every out-of-range number that stands as a value put in quotes; empty when it
// holds none, or when it breaks off before it would be clear (the answer is then not JSON).
// A number in the place of a member name is left alone, so no text that is not JSON becomes JSON.
std::optional<QuotedNumbers> quoteWideNumbers(std::string_view text);

// The addresses of the string data that stand for the quoted numbers in a document parsed from
// QuotedNumbers::text, sorted.
std::vector<const char*> findWideNumbers(simdjson::dom::element root, const std::vector<std::size_t>& ordinals);

// Whether a string element is one of those found.
bool isWideNumber(const simdjson::dom::element& value, const std::vector<const char*>& wideNumbers);

// The JSON text of a value, every wide number written bare as it was sent.
std::string jsonTextWithWideNumbers(const simdjson::dom::element& value, const std::vector<const char*>& wideNumbers);

}  // namespace qingsun
