/*
 * Answers the command-line requests that end the program before any configuration or window is set
 * up, writing to the given streams and returning the exit status.
 */
#include "app/command_line_answers.h"

#include <ostream>

#include "app/headless/catalogue_listing.h"
#include "app/usage.h"

namespace qingsun {

// A parse error takes precedence over any requested answer and gives status 2.
std::optional<int> answerCommandLine(const ProgramOptions& options, std::ostream& out, std::ostream& err) {
    if (!options.error.empty()) {
        err << "qingsun: " << options.error << "\nTry 'qingsun --help' for the options.\n";
        return 2;
    }
    switch (options.answer) {
    case ProgramAnswer::Help: out << usageText(); return 0;
    case ProgramAnswer::Version: out << versionText(); return 0;
    case ProgramAnswer::List: {
        std::optional<WindowId> window;
        // An unknown --list window name gives status 2 and prints every known window name on err.
        // With no name given, window stays nullopt.
        if (options.listWindow) {
            window = windowByName(*options.listWindow);
            if (!window) {
                err << "qingsun: no window " << *options.listWindow << "; the windows are";
                for (const WindowEntry& entry : allWindows()) err << ' ' << entry.name;
                err << '\n';
                return 2;
            }
        }
        out << catalogueListing(window);
        return 0;
    }
    // These two return nullopt so the caller carries on with the rest of start-up.
    case ProgramAnswer::PrintConfig:
    case ProgramAnswer::None: break;
    }
    return std::nullopt;
}

}  // namespace qingsun
