/*
 * Turns the command line into ProgramOptions in two passes. First, any --help, -h or --version
 * anywhere answers alone. Then a walk sorts each word into a flag, the config file, an answer or
 * the rest, and stops at the first error. A last check tests the rest: in headless runs with an
 * answer, and in windowed runs without track.
 */
#include "app/program_options.h"

#include "app/toolkit_options.h"

namespace qingsun {

namespace {

// Only PrintConfig and List reach this, since Help and Version return before any error is built.
std::string answerName(ProgramAnswer answer) { return answer == ProgramAnswer::List ? "--list" : "--print-config"; }

// The windowed program hands the rest to the toolkit: each word must be one of its options or
// an option's value.
std::string toolkitProblem(const std::vector<std::string>& rest) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::optional<int> words = toolkitOptionWords(rest[i]);
        if (!words) {
            if (rest[i].starts_with('-')) return "unknown option " + rest[i];
            return "unexpected argument " + rest[i];
        }
        // A two-word option takes the next word as its value; at the end of the list, the error
        // names the option itself.
        if (*words == 2 && ++i >= rest.size()) return rest[i - 1] + " needs a value";
    }
    return {};
}

}  // namespace

ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        // The first of these words wins, even after words that would be errors.
        if (argument == "--help" || argument == "-h" || argument == "--version") {
            ProgramOptions answered;
            answered.answer = argument == "--version" ? ProgramAnswer::Version : ProgramAnswer::Help;
            return answered;
        }
    }
    ProgramOptions options;
    const auto answer = [&options](ProgramAnswer wanted, const std::string& argument) {
        // A conflict is recorded but the answer still changes; the loop ends at the next check of
        // error.
        if (options.answer != ProgramAnswer::None && options.answer != wanted)
            options.error = argument + " cannot be combined with " + answerName(options.answer);
        options.answer = wanted;
    };
    for (std::size_t i = 0; i < arguments.size() && options.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        // Track is accepted only once, and only before --headless, an answer or any leftover word.
        // Words after it, except --config, go to rest.
        if (argument == "track" && !options.headless && options.answer == ProgramAnswer::None && options.rest.empty() &&
            !options.track) {
            options.track = true;
        } else if (argument == "--headless" && !options.track) {
            options.headless = true;
        } else if (argument == "--config" || argument.starts_with("--config=")) {
            std::string file;
            // "--config" is 8 characters, so anything longer is "--config=..." and the file starts
            // at index 9. A bare "--config=" gives an empty file and the error.
            if (argument.size() > 8) file = argument.substr(9);
            else if (i + 1 < arguments.size()) file = arguments[++i];
            if (file.empty()) options.error = "--config needs a file";
            options.configFile = file;
        } else if (options.track) {
            options.rest.push_back(argument);
        } else if (argument == "--print-config") {
            answer(ProgramAnswer::PrintConfig, argument);
        } else if (argument == "--list") {
            answer(ProgramAnswer::List, argument);
            // The window is optional: a following word that starts with '-' is left for the loop.
            if (i + 1 < arguments.size() && !arguments[i + 1].starts_with('-')) options.listWindow = arguments[++i];
        } else {
            options.rest.push_back(argument);
        }
    }
    if (!options.error.empty()) return options;
    // Track runs skip both checks.
    if (options.headless && options.answer != ProgramAnswer::None && !options.rest.empty())
        options.error = answerName(options.answer) + " takes no actions, but " + options.rest.front() + " follows";
    else if (!options.headless && !options.track)
        options.error = toolkitProblem(options.rest);
    return options;
}

}  // namespace qingsun
