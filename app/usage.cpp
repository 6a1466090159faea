/*
 * Builds the texts that --help and --version print. Fixed option lines go through optionLine,
 * which pads each name into one column. The headless actions come from their own table, followed
 * by the track command's usage. Qt's toolkit options are then packed into lines of at most 96
 * characters.
 */
#include "app/usage.h"

#include "app/headless/actions.h"
#include "app/toolkit_options.h"
#include "app/track_command.h"

namespace qingsun {

namespace {

// "  NAME ARGUMENT" padded to a column, then the summary.
std::string optionLine(std::string_view name, std::string_view argument, std::string_view summary) {
    // Continuation lines pass an empty name and argument, so they start with just the two spaces
    // and are padded out to sit under the previous summary.
    std::string left = "  " + std::string(name);
    if (!argument.empty()) left += " " + std::string(argument);
    constexpr std::size_t kColumn = 34;
    // For example, "  --config FILE" is 15 characters, so 19 spaces follow and the summary starts
    // at column 34. A left part of 34 characters or more gets only two spaces, so its summary sits
    // further right.
    left += left.size() < kColumn ? std::string(kColumn - left.size(), ' ') : std::string("  ");
    return left + std::string(summary) + "\n";
}

}  // namespace

std::string usageText() {
    std::string text =
        "Usage: qingsun [--config FILE] [Qt options]\n"
        "       qingsun --headless [--config FILE] ACTION...\n"
        "       qingsun [--headless] --list [WINDOW]\n"
        "       qingsun [--headless] [--config FILE] --print-config\n"
        "       qingsun [--config FILE] track add|remove|list|run|history ...\n"
        "       qingsun --help | --version\n"
        "\n"
        "A desktop query tool for Taobao and Tmall sellers. The built-in production profile is the\n"
        "configuration; FILE, or else $XDG_CONFIG_HOME/qingsun/config.toml (~/.config/qingsun/config.toml)\n"
        "when it exists, is laid over it: the keys the file sets win, the others keep the built-in values.\n"
        "\n"
        "Options:\n";
    text += optionLine("--config", "FILE", "lay FILE over the built-in production profile");
    text += optionLine("--headless", "", "run without windows, performing the ACTIONs in order");
    text += optionLine("--list", "[WINDOW]", "print the controls of WINDOW (default: all windows) and the");
    text += optionLine("", "", "popup menus as TSV: window, name, kind, tab, text");
    text += optionLine("--print-config", "", "print the configuration in effect, with where each value");
    text += optionLine("", "", "comes from (passwords and the review token are not shown)");
    text += optionLine("-h, --help", "", "print this help and end");
    text += optionLine("--version", "", "print the version and end");
    text += "\nHeadless actions, in the current window (MainWindow first):\n";
    for (const HeadlessAction& action : headlessActions()) text += optionLine(action.name, action.argument, action.summary);
    text += "\n" + trackUsageText();
    text += "\nThe windowed program passes Qt's own options to the toolkit, with one dash or two:\n ";
    // Starts at 1 to count the single space already written after the line break above.
    std::size_t width = 1;
    for (const ToolkitOption& option : toolkitOptions()) {
        std::string word = " -" + std::string(option.name);
        if (option.form == ToolkitOptionForm::Value) word += " VALUE";
        if (option.form == ToolkitOptionForm::Joined) word += "=VALUE";
        // A word that would take the line past 96 characters starts a new line with one leading
        // space, and the width goes back to 1 before the word is added.
        if (width + word.size() > 96) text += "\n ", width = 1;
        text += word, width += word.size();
    }
    text +=
        "\n\n"
        "Exit status: 0 when everything ran; 2 for a malformed command line, configuration or action.\n";
    return text;
}

// QINGSUN_VERSION must expand to a string literal for this concatenation to compile.
std::string versionText() { return "qingsun " QINGSUN_VERSION "\n"; }

}  // namespace qingsun
