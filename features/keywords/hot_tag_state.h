#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace qingsun {

// The hot-tag workers of the keyword tab: only the newest search fills the tag list, one
// worker at a time, so two searches never mix their tags. Only workers take the lock; the
// interface thread, which they wait on, never does.
struct HotTagState {
    std::mutex filling;
    std::atomic<std::uint64_t> newestSearch{0};
};

}  // namespace qingsun
