#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace qingsun {

// The state each feature keeps for the life of the program, one object of each kind. The
// composition root adds them before the controls and workers exist and destroys them after
// every worker has ended; a handler finds its own by type, so no header lists them all.
class FeatureStates {
public:
    FeatureStates() = default;
    FeatureStates(const FeatureStates&) = delete;
    FeatureStates& operator=(const FeatureStates&) = delete;
    ~FeatureStates() {
        while (!entries_.empty()) entries_.pop_back();  // the last added goes first
    }

    template <typename State>
    State& add() {
        if (find(typeid(State))) throw std::logic_error(std::string("feature state added twice: ") + typeid(State).name());
        auto state = std::make_shared<State>();
        entries_.push_back({typeid(State), state});
        return *state;
    }

    // A state the composition root never added is a programming error.
    template <typename State>
    State& get() const {
        if (void* state = find(typeid(State))) return *static_cast<State*>(state);
        throw std::logic_error(std::string("no feature state ") + typeid(State).name());
    }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> state;
    };

    void* find(std::type_index type) const {
        for (const Entry& entry : entries_)
            if (entry.type == type) return entry.state.get();
        return nullptr;
    }

    std::vector<Entry> entries_;
};

}  // namespace qingsun
