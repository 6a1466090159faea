#pragma once

#include "app/program.h"
#include "app/qt/qt_controls.h"

namespace qingsun {

// Builds MainWindow with its events going to the program's handlers, and lets a handler that
// waits for the network on the interface thread keep the window painting: its input waits for
// the handler to return, and Esc or closing the window stops its long work. The window is not
// shown yet.
void startMainWindow(Program<QtControls>& program);

}  // namespace qingsun
