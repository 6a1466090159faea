#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace qingsun {

enum class ToolkitOptionForm {
    Value,   // -platform xcb: the next word is the value
    Switch,  // -reverse
    Joined,  // -qmljsdebugger=port:1234: the value after "="
};

struct ToolkitOption {
    std::string_view name;  // without its dash
    ToolkitOptionForm form;
};

// The options the windowed program hands to QApplication, in the order --help lists them.
std::span<const ToolkitOption> toolkitOptions();

// How many command-line words a toolkit option at this place spans: 1 for a switch such as
// -reverse or -style=fusion, 2 for an option followed by its value such as -platform xcb;
// nullopt when the word is not one of the toolkit's options.
std::optional<int> toolkitOptionWords(std::string_view argument);

}  // namespace qingsun
