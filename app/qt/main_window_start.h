#pragma once

#include "app/program.h"
#include "app/qt/qt_controls.h"

namespace qingsun {

// Builds MainWindow with its events going to the program's handlers, and sends the requests
// of handlers through the one wait: the window paints, input waits for the handler to return,
// and Esc or closing the window gives the request up. The window is not shown yet.
void startMainWindow(Program<QtControls>& program);

}  // namespace qingsun
