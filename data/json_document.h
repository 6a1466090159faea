#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace qingsun {

// The kinds of value a path can lead to.
enum class JsonKind {
    Other = -1,  // the path cannot be followed (through a missing member, or malformed)
    Null = 0,    // null, or a member or element that does not exist
    Boolean = 1,
    Number = 2,
    Object = 4,
    Array = 5,
    String = 6,
};

// One JSON answer read by paths such as "listItem[3].title", "rateDetail.rateList" or "[0].id":
// member names, ".name" and "[n]" parts, and a leading "[n]". The text is parsed as strict JSON;
// JavaScript literals beyond it (single quotes, unquoted names, undefined, NaN, comments) make
// load fail, and nothing in an answer is ever evaluated. Of members with one name the last
// counts, as in a script's object. Reads never fail: whatever cannot be read gives "" or 0.
class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // Replaces the whole document. False for an empty text, the literal null, or text that is
    // not JSON; the document then reads as empty.
    bool load(std::string_view text);

    // A string as it is; a number as "%.13g" writes it (3.0 gives "3"), except one beyond 64-bit
    // integers or the range of a double, which reads as it was sent; True or False; "" for null
    // or a missing value; an object or array as its JSON text.
    std::string textAt(std::string_view path) const;

    // The elements of an array or the member names of an object; 0 for anything else.
    int countAt(std::string_view path) const;

    JsonKind typeAt(std::string_view path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qingsun
