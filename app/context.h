#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "app/controls.h"

namespace qingsun {

struct Config;
struct RequestEnvironment;

// The item page state shared by the item-details handlers and the image download worker.
struct ItemContentState {
    std::string pageText;
    std::array<Bytes, 20> images;  // slots 1 to 20 live at indexes 0 to 19
    int imageCount = 0;
    int currentImage = 0;
};

// The hot-tag workers of the keyword tab: only the newest search fills the tag list, one
// worker at a time, so two searches never mix their tags. Only workers take the lock; the
// interface thread, which they wait on, never does.
struct HotTagState {
    std::mutex filling;
    std::atomic<std::uint64_t> newestSearch{0};
};

// Process-wide state: created at start-up, released at exit. Each feature owns its part.
struct ProcessState {
    ItemContentState itemContent;
    HotTagState hotTags;
};

// What every handler gets: the windows, the configuration, what the request routines need
// from the program, and the process-wide state.
struct AppContext {
    Controls& controls;
    const Config& config;
    const RequestEnvironment& network;
    ProcessState& state;
};

using Handler = void (*)(AppContext&);

}  // namespace qingsun
