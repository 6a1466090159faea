#pragma once

#include <span>
#include <string_view>

#include "ui/context.h"

namespace qingsun {

enum class EventKind { Created, Click, SelectionChanged, TabChanged, RightClick, MenuChosen, DateChanged };

// One row of the event table. `source` is a control name, or a menu item's caption for
// MenuChosen (then `menu` names its popup menu); empty for the window's own Created event.
struct EventBinding {
    WindowId window;
    std::string_view source;
    EventKind event;
    Handler handler;
    std::string_view menu = {};
};

std::span<const EventBinding> eventTable();

const EventBinding* findBinding(WindowId window, std::string_view source, EventKind event, std::string_view menu = {});

// Runs the handler bound to the event on the calling thread; false when no row handles it.
bool dispatchEvent(AppContext& context, WindowId window, std::string_view source, EventKind event,
                   std::string_view menu = {});

}  // namespace qingsun
