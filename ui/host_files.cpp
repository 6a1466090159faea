#include "ui/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace qingsun {

namespace {

bool writableFolder(const std::string& path) { return !path.empty() && ::access(path.c_str(), W_OK | X_OK) == 0; }

std::string withoutTrailingSlash(std::string_view path) {
    std::string folder(path);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Symbolic links resolved (/bin is /usr/bin on most systems), so that one folder compares equal.
std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code error;
    auto real = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : real;
}

// Makes the folder and its parents; the reason, naming the folder, when it is not there after.
std::string madeFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && !std::filesystem::is_directory(folder, error))
        error = std::make_error_code(std::errc::not_a_directory);
    return error ? "无法创建输出文件夹 " + folder + "：" + error.message() : std::string();
}

std::string userDataPath() {
    std::string data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        data = std::string(home) + "/.local/share";
    } else {
        data = "/tmp";
    }
    return (std::filesystem::path(data) / "qingsun").string();
}

}  // namespace

bool installedProgramFolder(std::string_view programFolder) {
    if (programFolder.empty()) return false;
    const std::filesystem::path folder = resolved(std::string(programFolder));
    for (const char* system : {QINGSUN_INSTALL_BINDIR, "/usr/bin", "/usr/local/bin", "/bin", "/usr/sbin",
                               "/usr/local/sbin", "/usr/games"})
        if (folder == resolved(system)) return true;
    std::error_code error;
    return std::filesystem::is_directory(folder / QINGSUN_PROFILES_FROM_PROGRAM, error);
}

std::string outputDirectoryFor(std::string_view programFolder) {
    const std::string folder = withoutTrailingSlash(programFolder);
    if (!installedProgramFolder(folder) && writableFolder(folder)) return folder;
    return userDataFolder();
}

std::string userDataFolder() {
    std::string folder = userDataPath();
    madeFolder(folder);
    return folder;
}

OutputFolder chooseOutputFolder(std::string_view configured, std::string_view programFolder) {
    if (configured.empty()) {
        const std::string beside = withoutTrailingSlash(programFolder);
        if (!installedProgramFolder(beside) && writableFolder(beside)) return {beside, {}};
        // An installed program, or nothing writable beside it: the data folder, and the reason
        // when it cannot be made (a read-only medium), not left for a write to call missing.
        const std::string data = userDataPath();
        return {data, madeFolder(data)};
    }
    const std::string folder = withoutTrailingSlash(configured);
    return {folder, madeFolder(folder)};
}

std::string runningProgramFolder() {
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path(error).string();
    return program.parent_path().string();
}

bool createFolder(std::string_view path) {
    if (path.empty()) return false;
    return ::mkdir(std::string(path).c_str(), 0777) == 0;
}

}  // namespace qingsun
