#include "app/command_line_answers.h"

#include <ostream>

#include "app/usage.h"

namespace qingsun {

std::optional<int> answerCommandLine(const ProgramOptions& options, std::ostream& out, std::ostream& err) {
    if (!options.error.empty()) {
        err << "qingsun: " << options.error << "\nTry 'qingsun --help' for the options.\n";
        return 2;
    }
    switch (options.answer) {
    case ProgramAnswer::Help: out << usageText(); return 0;
    case ProgramAnswer::Version: out << versionText(); return 0;
    case ProgramAnswer::PrintConfig:
    case ProgramAnswer::None: break;
    }
    return std::nullopt;
}

}  // namespace qingsun
