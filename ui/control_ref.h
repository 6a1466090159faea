#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "ui/catalogue_table.h"

namespace qingsun {

struct ControlRef {
    WindowId window = WindowId::Main;
    std::string_view name;
};

// A control named in code, looked up in the catalogue while the code compiles: a misspelt
// name does not build.
consteval ControlRef controlIn(WindowId window, std::string_view name) {
    for (const ControlEntry& entry : catalogue::kWindows[static_cast<int>(window)].controls)
        if (entry.name == name) return {window, name};
    throw "no control of this name in the window";  // not a constant expression: a compile error
}

consteval ControlRef mainControl(std::string_view name) { return controlIn(WindowId::Main, name); }

// A control named at run time (by a script or a test table). The controls look it up when it is
// used and throw UnknownControl for a name their window does not have, in both front ends.
constexpr ControlRef namedControl(WindowId window, std::string_view name) { return {window, name}; }

// A name the catalogue does not hold: a programming error, or a typo in a script.
class UnknownControl : public std::invalid_argument {
public:
    explicit UnknownControl(ControlRef control)
        : std::invalid_argument("no control " + std::string(control.name) + " in " + std::string(windowName(control.window))) {}
};

}  // namespace qingsun
