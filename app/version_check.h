#pragma once

#include "ui/context.h"

namespace qingsun {

// Runs when MainWindow has been created: the published version must be ours, then the notice.
void checkVersionAndShowNotice(AppContext& context);

}  // namespace qingsun
