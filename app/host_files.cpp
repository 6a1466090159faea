/*
 * Provides the Linux file operations the program needs: choosing a writable output folder, finding
 * the program's own folder, creating one folder and replacing a file in one step.
 */
#include "app/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace qingsun {

namespace {

bool writableFolder(const std::string& path) { return !path.empty() && ::access(path.c_str(), W_OK | X_OK) == 0; }

}  // namespace

std::string outputDirectoryFor(std::string_view programFolder) {
    std::string folder(programFolder);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (writableFolder(folder)) return folder;
    std::string data;
    // XDG_DATA_HOME counts only when it is absolute. A failure to create the folder is ignored,
    // and its path is returned anyway.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        data = std::string(home) + "/.local/share";
    } else {
        data = "/tmp";
    }
    std::filesystem::path target = std::filesystem::path(data) / "qingsun";
    std::error_code ignored;
    std::filesystem::create_directories(target, ignored);
    return target.string();
}

std::string runningProgramFolder() {
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without /proc/self/exe the working directory is used, or an empty path if that lookup fails
    // too.
    if (error) return std::filesystem::current_path(error).string();
    return program.parent_path().string();
}

bool createFolder(std::string_view path) {
    if (path.empty()) return false;
    return ::mkdir(std::string(path).c_str(), 0777) == 0;
}

bool writeFileAtomically(std::string_view path, std::string_view bytes) {
    if (path.empty()) return false;
    const std::string target(path);
    std::string temporary = target + ".partXXXXXX";
    // mkstemp fills in the XXXXXX in place, making a unique file beside the target so the rename
    // stays within one file system.
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = true;
    for (size_t written = 0; ok && written < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // Interrupted writes are retried; a write of zero bytes or any other error ends the loop
        // as a failure.
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) written += static_cast<size_t>(n);
    }
    ok = ::fchmod(fd, 0644) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace qingsun
