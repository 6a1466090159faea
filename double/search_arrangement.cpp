/*
 * Keeps, per keyword, a map from the slot a result is shown at to the data slot of the item shown
 * there; unmapped slots show their own item. move rewrites the map and itemAt reads it, both under
 * one mutex shared with the answer override.
 */
#include "double/search_arrangement.h"

namespace qingsun::fake {

std::optional<SearchArrangement::Slot> SearchArrangement::shownAt(const std::string& keyword, Slot item) const {
    // Called from move with the lock held. E.g. after move(k, 105, 102) on an empty map, item 105
    // is found at 102 and item 102 at 105.
    for (const auto& [key, shown] : shown_)
        if (key.first == keyword && shown == item) return key.second;
    // An item nobody moved stands at its own slot, unless another took that slot.
    if (shown_.contains({keyword, item})) return std::nullopt;
    return item;
}

SearchArrangement::Slot SearchArrangement::itemAt(const std::string& keyword, Slot shown) const {
    std::lock_guard lock(mutex_);
    const auto found = shown_.find({keyword, shown});
    return found == shown_.end() ? shown : found->second;
}

void SearchArrangement::move(const std::string& keyword, Slot from, Slot to) {
    std::lock_guard lock(mutex_);
    const std::optional<Slot> current = shownAt(keyword, from);
    if (to == 0) {
        if (current) shown_[{keyword, *current}] = kNewcomer;
        return;
    }
    const auto there = shown_.find({keyword, to});
    const Slot displaced = there == shown_.end() ? to : there->second;
    shown_[{keyword, to}] = from;
    if (current && *current != to) shown_[{keyword, *current}] = displaced;
}

void SearchArrangement::setAnswer(std::string answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
}

std::string SearchArrangement::answer() const {
    std::lock_guard lock(mutex_);
    return answer_;
}

void SearchArrangement::reset() {
    std::lock_guard lock(mutex_);
    shown_.clear();
    answer_.clear();
}

}  // namespace qingsun::fake
