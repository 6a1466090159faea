/*
 * Resolves where the history file lives: the configured path, otherwise a default file in the
 * per-user data folder.
 */
#include "features/tracking/history_place.h"

#include "settings/config.h"
#include "ui/host_files.h"

namespace qingsun {

std::string historyFilePath(const Config& config) {
    // A non-empty configured path is returned as given, relative or not.
    if (!config.history.path.empty()) return config.history.path;
    return userDataFolder() + "/history.sqlite";
}

}  // namespace qingsun
