#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ui/controls.h"

namespace qingsun::testing {

// What a test needs from a front end beyond the Controls interface.
struct FrontEndProbe {
    // Waits until `condition` holds, letting the front end run its events meanwhile.
    std::function<bool(const std::function<bool()>& condition, std::chrono::milliseconds timeout)> waitFor;
    // Shows the popup menu as a right click would and returns the items listed in it.
    std::function<std::vector<std::string>(std::string_view menu)> shownMenuItems;
};

// Behaviour that both implementations of Controls share; each front end's tests call these.
void expectStartState(Controls& controls);
void expectListOperations(Controls& controls);
void expectMenuShowsOnlyVisibleItems(Controls& controls, const FrontEndProbe& probe);
void expectFilesAndFolders(Controls& controls);
void expectStoppedWorkerWritesNothing(Controls& controls, const FrontEndProbe& probe);
void expectStopAbortsRequestInFlight(Controls& controls, const FrontEndProbe& probe);
// A name the window's catalogue lacks fails loudly (UnknownControl), never silently.
void expectUnknownControlFails(Controls& controls);

// A fresh empty folder under the build tree's temporary area.
std::string makeTemporaryFolder(const std::string& label);

}  // namespace qingsun::testing
