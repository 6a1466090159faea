#pragma once

#include "ui/context.h"

namespace qingsun {

// Runs when MainWindow has been created: the maker's site must publish this very version, or
// the user is sent to its download page and the program ends; then its notice is shown. With no
// maker's site configured there is nothing to check against, and the program starts as it is.
void checkVersionAndShowNotice(AppContext& context);

}  // namespace qingsun
