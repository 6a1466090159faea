#include "app/program_options.h"

#include "app/toolkit_options.h"

namespace qingsun {

namespace {

// The windowed program hands the rest to the toolkit: each word must be one of its options or
// an option's value.
std::string toolkitProblem(const std::vector<std::string>& rest) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::optional<int> words = toolkitOptionWords(rest[i]);
        if (!words) {
            if (rest[i].starts_with('-')) return "unknown option " + rest[i];
            return "unexpected argument " + rest[i];
        }
        if (*words == 2 && ++i >= rest.size()) return rest[i - 1] + " needs a value";
    }
    return {};
}

}  // namespace

ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h" || argument == "--version") {
            ProgramOptions answered;
            answered.answer = argument == "--version" ? ProgramAnswer::Version : ProgramAnswer::Help;
            return answered;
        }
    }
    ProgramOptions options;
    for (std::size_t i = 0; i < arguments.size() && options.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--config") {
            if (i + 1 >= arguments.size()) options.error = "--config needs a file";
            else options.configFile = arguments[++i];
        } else if (argument.starts_with("--config=")) {
            options.configFile = argument.substr(9);
        } else if (argument == "--print-config") {
            options.answer = ProgramAnswer::PrintConfig;
        } else {
            options.rest.push_back(argument);
        }
    }
    if (!options.error.empty()) return options;
    if (options.headless && options.answer != ProgramAnswer::None && !options.rest.empty())
        options.error = "--print-config takes no actions, but " + options.rest.front() + " follows";
    else if (!options.headless)
        options.error = toolkitProblem(options.rest);
    return options;
}

}  // namespace qingsun
