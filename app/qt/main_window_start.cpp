/*
 * Routes the program's waits, builds the main window, then attaches the context its events go to.
 */
#include "app/qt/main_window_start.h"

namespace qingsun {

void startMainWindow(Program<QtControls>& program) {
    QtControls& controls = program.controls();
    controls.routeInterfaceWaits(program.network());
    controls.createMainWindow();
    controls.attach(program.context());
}

}  // namespace qingsun
