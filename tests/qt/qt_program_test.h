/*
 * Fixture that runs a real Program<QtControls> with the double's config and environment, its
 * message hook keeping every shown message in messages.
 */
#pragma once

#include <string>
#include <vector>

#include "app/program.h"
#include "app/qt/qt_controls.h"
#include "tests/support/double_process.h"

namespace qingsun::testing {

// The real Qt program against the double, with every message it shows kept as "title\ttext".
class QtProgramTest : public DoubleTest {
protected:
    // Declared before program, so it exists before the hook that pushes into it can be called.
    std::vector<std::string> messages;
    Program<QtControls> program{service().config(), service().environment(),
                                OutputPlace{{}, makeTemporaryFolder("program")},
                                QtControls::Hooks{[this](std::string_view title, std::string_view text, MessageIcon) {
                                                      messages.push_back(std::string(title) + "\t" + std::string(text));
                                                  },
                                                  {},
                                                  {}}};
    QtControls& controls = program.controls();
};

}  // namespace qingsun::testing
