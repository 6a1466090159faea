#pragma once

#include <string>
#include <vector>

#include "tests/support/double_process.h"
#include "tests/support/program_run.h"

namespace qingsun::testing {

// Black-box runs of the built program in headless mode against the suite's double, with the
// double's configuration and the output folder moved out of the build tree (a fresh one per test).
class HeadlessDoubleTest : public DoubleTest {
protected:
    void SetUp() override;

    // The program run with "--headless --config FILE" before the actions.
    ProgramRun run(std::vector<std::string> actions) const;

    std::string outputFolder;
    std::string configFile;
};

}  // namespace qingsun::testing
