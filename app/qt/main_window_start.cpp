#include "app/qt/main_window_start.h"

namespace qingsun {

void startMainWindow(Program<QtControls>& program) {
    QtControls& controls = program.controls();
    program.network().whileWaiting = controls.waitHook();
    controls.createMainWindow();
    controls.attach(program.context());
}

}  // namespace qingsun
