#include "app/toolkit_options.h"

namespace qingsun {

namespace {

using F = ToolkitOptionForm;

// Those QGuiApplication and QApplication read on every platform, and those the X11 (xcb)
// platform reads; Qt takes each with one dash or two. Anything else on the windowed program's
// command line is refused with status 2 before the toolkit starts, so a mistyped option is
// never silently dropped by a window that opens anyway.
constexpr ToolkitOption kOptions[] = {
    {"platform", F::Value},      {"platformpluginpath", F::Value}, {"platformtheme", F::Value},
    {"plugin", F::Value},        {"qwindowgeometry", F::Value},    {"qwindowicon", F::Value},
    {"qwindowtitle", F::Value},  {"session", F::Value},            {"style", F::Value},
    {"stylesheet", F::Value},    {"display", F::Value},            {"geometry", F::Value},
    {"title", F::Value},         {"icon", F::Value},               {"name", F::Value},
    {"visual", F::Value},        {"style", F::Joined},             {"stylesheet", F::Joined},
    {"qmljsdebugger", F::Joined}, {"reverse", F::Switch},          {"widgetcount", F::Switch},
    {"testability", F::Switch},  {"nograb", F::Switch},            {"dograb", F::Switch},
    {"sync", F::Switch},
};

std::optional<ToolkitOptionForm> formOf(std::string_view name, bool joined) {
    for (const ToolkitOption& option : kOptions)
        if (option.name == name && (option.form == F::Joined) == joined) return option.form;
    return std::nullopt;
}

}  // namespace

std::span<const ToolkitOption> toolkitOptions() { return kOptions; }

std::optional<int> toolkitOptionWords(std::string_view argument) {
    if (argument.starts_with("--")) argument.remove_prefix(2);
    else if (argument.starts_with('-')) argument.remove_prefix(1);
    else return std::nullopt;
    const std::size_t equals = argument.find('=');
    const auto form = formOf(argument.substr(0, equals), equals != std::string_view::npos);
    if (!form) return std::nullopt;
    return *form == F::Value ? 2 : 1;
}

}  // namespace qingsun
