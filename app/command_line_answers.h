#pragma once

#include <iosfwd>
#include <optional>

#include "app/program_options.h"

namespace qingsun {

// Answers what needs neither a configuration nor the toolkit, so it works with no display: a
// malformed command line (status 2, the reason on err), --help, --version and --list (status 0,
// on out). nullopt when the program has more to do.
std::optional<int> answerCommandLine(const ProgramOptions& options, std::ostream& out, std::ostream& err);

}  // namespace qingsun
