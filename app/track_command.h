#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "net/request_environment.h"
#include "settings/config.h"

namespace qingsun {

// `qingsun track add|remove|list|run|history ...`: the rank tracking from the command line, on
// the same history and searches as the window. Exit status 0 when the command did its work,
// 1 when the history could not be read or written (or a removal found nothing), 2 for a
// malformed command line.
int runTrackCommand(const std::vector<std::string>& words, Config config, RequestEnvironment network,
                    std::ostream& out, std::ostream& err);

// The lines --help shows for it.
std::string trackUsageText();

}  // namespace qingsun
