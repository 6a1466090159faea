#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace qingsun::fake {

// Where the search shows its items, changed by the control API between requests so that a test
// can make an item's rank move, vanish, or the whole search answer with something that is not a
// result page. Shared by every connection's thread.
class SearchArrangement {
public:
    // A place on the result pages: page * 100 + place.
    using Slot = int;

    // Shows the item that the data puts at `from` at `to` instead, for one keyword; the item that
    // stood at `to` takes the moved item's slot. A `to` of 0 takes the item off the pages, and a
    // newcomer fills its slot.
    void move(const std::string& keyword, Slot from, Slot to);
    // Which item of the data (by its slot) stands at `shown`; `vanishedFiller` marks a newcomer.
    Slot itemAt(const std::string& keyword, Slot shown) const;

    // "" (result pages), "login", "blocked" or "layout": what every search answers instead.
    void setAnswer(std::string answer);
    std::string answer() const;

    void reset();

    static constexpr Slot kNewcomer = -1;

private:
    std::optional<Slot> shownAt(const std::string& keyword, Slot item) const;

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, Slot>, Slot> shown_;  // (keyword, place shown) -> item slot
    std::string answer_;
};

}  // namespace qingsun::fake
