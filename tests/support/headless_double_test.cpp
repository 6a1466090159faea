/*
 * Prepares each headless test: a copy of the double's configuration that points the output at a
 * fresh folder. run() then starts the built program with that copy.
 */
#include "tests/support/headless_double_test.h"

#include <fstream>
#include <sstream>

#include "tests/support/controls_contract.h"

namespace qingsun::testing {

void HeadlessDoubleTest::SetUp() {
    DoubleTest::SetUp();
    outputFolder = makeTemporaryFolder("output");
    std::ifstream in(service().configFile());
    std::stringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    const std::string empty = "dir = \"\"";
    // Only the first `dir = ""` in the double's configuration is replaced, and it becomes `dir =
    // "` followed by outputFolder and a closing quote.
    config.replace(config.find(empty), empty.size(), "dir = \"" + outputFolder + "\"");
    configFile = makeTemporaryFolder("config") + "/config.toml";
    std::ofstream(configFile) << config;
}

ProgramRun HeadlessDoubleTest::run(std::vector<std::string> actions) const {
    actions.insert(actions.begin(), {"--headless", "--config", configFile});
    return runProgram(actions);
}

}  // namespace qingsun::testing
