#pragma once

#include <chrono>
#include <functional>
#include <optional>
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
    // Width and height of the picture on the clipboard; nullopt when it holds none.
    std::function<std::optional<std::pair<int, int>>()> clipboardPictureSize;
    // Clears an earlier stop, as a new handler does, and arranges for the user to stop the
    // interface thread's work (Esc) in time to end the next wait.
    std::function<void()> userStopsNextWait;
};

// Behaviour that both implementations of Controls share; each front end's tests call these.
void expectStartState(Controls& controls);
void expectListOperations(Controls& controls);
void expectMenuShowsOnlyVisibleItems(Controls& controls, const FrontEndProbe& probe);
void expectFilesAndFolders(Controls& controls);
// A picture goes on the clipboard as an image; bytes that are no picture are refused.
void expectClipboardTakesPictures(Controls& controls, const FrontEndProbe& probe);
void expectStoppedWorkerWritesNothing(Controls& controls, const FrontEndProbe& probe);
void expectStopAbortsRequestInFlight(Controls& controls, const FrontEndProbe& probe);
// A worker's long wait (either kind) ends with its stop, not when the wait is over.
void expectStopEndsAWorkersWait(Controls& controls, const FrontEndProbe& probe);
// The interface thread's waits (the one wait, and the longest waitWithEvents made of it) are
// bounded and ended by the user's stop, which then holds.
void expectInterfaceWaitsEndAtUserStop(Controls& controls, const FrontEndProbe& probe);
// A date box yields the day it shows at 00:00:00, whatever time of day it was given: today at
// first, then the day `showInBox` puts into the report window's box as a person would pick it.
void expectDateBoxYieldsADate(Controls& controls, const std::function<void(DateTime)>& showInBox);
// A name the window's catalogue lacks fails loudly (UnknownControl), never silently.
void expectUnknownControlFails(Controls& controls);

// A small PNG picture of the double's data (40 × 40), and the size its header gives.
Bytes samplePng();
std::optional<std::pair<int, int>> pngSize(const Bytes& bytes);

// A fresh empty folder under the build tree's temporary area.
std::string makeTemporaryFolder(const std::string& label);

}  // namespace qingsun::testing
