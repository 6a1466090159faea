#pragma once

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qingsun {

// Where a path leads: a value, a value that does not exist (it reads as null), or nowhere (a
// step was taken from a missing value or from null).
struct JsonPlace {
    enum class Kind { Value, Undefined, Failed } kind = Kind::Failed;
    simdjson::dom::element value;
};

// Follows paths such as "listItem[3].title" through one parsed document. A listing reads a
// few members of "listItem[0]", then of "listItem[1]" and so on, so the reader remembers the
// last object it read from and the last array it indexed, and walks each of them only once
// (an array only as far as the reads need).
class JsonPathReader {
public:
    // Starts over on a new document; without a root the document reads as null.
    void reset(std::optional<simdjson::dom::element> root);

    JsonPlace at(std::string_view path);

private:
    // The members of one object in document order, listed when first searched. Of members with
    // one name the last counts, which a search can only be sure of once it has seen every name
    // after its match. Each name also gets a tag (its length, first and last byte): when no two
    // tags of an object are alike, neither are its names, and the first match is the last. An
    // object whose tags are those of the one before (as every item of a listing has) knows that
    // without sorting them again; an object with tags alike searches from its end.
    class MemberList {
    public:
        void reset(const JsonPlace& place);
        JsonPlace find(std::string_view name);

    private:
        struct Member {
            std::uint32_t tag;
            std::string_view name;
            simdjson::dom::element value;
        };

        void listAll();

        std::vector<Member> listed_;
        bool listedAll_ = false;
        bool distinctTags_ = false;
        std::vector<std::uint32_t> knownTags_;  // the last tags found all different, in order
        simdjson::dom::object::iterator next_, end_;
    };

    // The elements of one array, listed lazily.
    class ElementList {
    public:
        void reset(const JsonPlace& place);
        JsonPlace at(std::size_t index);

    private:
        std::vector<simdjson::dom::element> listed_;
        simdjson::dom::array::iterator next_, end_;
    };

    JsonPlace resolvePrefix(std::string_view prefix);

    std::optional<simdjson::dom::element> root_;

    bool objectCached_ = false;
    bool objectIsObject_ = false;
    std::string objectPath_;
    JsonPlace objectPlace_;
    MemberList members_;

    bool arrayCached_ = false;
    std::string arrayPath_;
    JsonPlace arrayPlace_;
    ElementList elements_;
};

}  // namespace qingsun
