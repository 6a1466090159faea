#pragma once

#include <string>
#include <vector>

namespace qingsun::testing {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built qingsun program (or $QINGSUN_PROGRAM) with the arguments and collects
// its exit status and both output streams.
ProgramRun runProgram(const std::vector<std::string>& arguments);

}  // namespace qingsun::testing
