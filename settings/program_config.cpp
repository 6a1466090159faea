#include "settings/program_config.h"

#include "settings/builtin_profile.h"

namespace qingsun {

ConfigLoad loadProgramConfig(const std::optional<std::filesystem::path>& namedFile, const char* xdgConfigHome,
                             const char* home) {
    ConfigLoad builtIn = builtInConfig();
    if (!builtIn.config) return builtIn;
    if (namedFile) return loadConfigFile(*namedFile, builtIn);
    const std::filesystem::path file = defaultConfigPath(xdgConfigHome, home);
    // Anything at the path counts, even a dangling link, a folder or a file we may not read, so
    // that it is reported rather than passed over in silence.
    std::error_code error;
    if (!file.empty() && std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found)
        return loadConfigFile(file, builtIn);
    return builtIn;
}

}  // namespace qingsun
