#include "app/version_check.h"

namespace qingsun {

// Not built yet: the start-up version check and notice come with the network layer.
void checkVersionAndShowNotice(AppContext&) {}

}  // namespace qingsun
