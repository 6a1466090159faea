#pragma once

#include <string>
#include <vector>

namespace qingsun::testing {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A program's output split into lines, without their line breaks.
std::vector<std::string> outputLines(const std::string& text);

// Runs the built qingsun program (or $QINGSUN_PROGRAM) with the arguments and collects
// its exit status and both output streams.
ProgramRun runProgram(const std::vector<std::string>& arguments);

// The same with exactly this environment ("NAME=VALUE" entries) instead of the test's own, e.g.
// without DISPLAY and QT_QPA_PLATFORM to show that the program needs no display.
ProgramRun runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);

}  // namespace qingsun::testing
