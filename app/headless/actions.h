#pragma once

#include <span>
#include <string_view>

namespace qingsun {

// One action of the headless driver as the command line writes it.
struct HeadlessAction {
    std::string_view name;      // "--set"
    std::string_view argument;  // what follows it, e.g. "CONTROL=TEXT"; empty when nothing does
    std::string_view summary;   // one line for --help
};

// Every action, in the order --help lists them.
std::span<const HeadlessAction> headlessActions();

const HeadlessAction* findHeadlessAction(std::string_view name);

}  // namespace qingsun
