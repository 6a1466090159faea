#include "ui/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "net/worker_stop.h"

namespace qingsun {

namespace {

std::string failure(const std::string& path) { return path + ": " + std::strerror(errno); }

// A target that is there but is no regular file (a fifo, a device such as /dev/full, a folder)
// would be replaced by the rename, so it is refused: "" when the target is missing or regular.
std::string notARegularTarget(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    const char* kind = S_ISFIFO(info.st_mode)                        ? "命名管道（fifo）"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "设备"
                       : S_ISDIR(info.st_mode)                        ? "文件夹"
                       : S_ISSOCK(info.st_mode)                       ? "套接字"
                                                                      : "特殊文件";
    return target + ": 是" + kind + "，不是普通文件，没有写入也没有替换它";
}

// Until the bytes and the new name are on the disk, a power cut may leave an empty file under
// the old name; flushing both first keeps the promise of a whole file or the old one.
std::string flushToDisk(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    const bool flushed = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    return flushed ? std::string() : std::strerror(error);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A folder that is not there fails the write with "No such file or directory"; when it is
// missing because nothing above it may be written (a read-only medium), that is the reason.
std::string missingFolderReason(const std::string& target) {
    std::string folder = folderOf(target);
    struct stat info {};
    while (::stat(folder.c_str(), &info) != 0 && errno == ENOENT && folder != "/" && folder != ".")
        folder = folderOf(folder);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return target + ": " + std::strerror(errno);
    return target + ": " + std::strerror(ENOENT);
}

// Removes the temporary file on every way out but the rename.
struct TemporaryFile {
    std::string path;
    bool kept = false;
    ~TemporaryFile() {
        if (!kept) ::unlink(path.c_str());
    }
};

}  // namespace

FileWrite writeFileAtomically(std::string_view path, const FileFiller& fill) {
    throwIfWorkerStopped();
    const std::string target(path);
    if (target.empty()) return {false, "no file name"};
    if (std::string refused = notARegularTarget(target); !refused.empty()) return {false, refused};
    TemporaryFile temporary{target + ".partXXXXXX"};
    const int fd = ::mkstemp(temporary.path.data());
    if (fd < 0) return {false, errno == ENOENT ? missingFolderReason(target) : failure(target)};
    const bool modeSet = ::fchmod(fd, 0644) == 0;
    ::close(fd);
    if (!modeSet) return {false, failure(target)};
    if (std::string error = fill(temporary.path); !error.empty()) return {false, target + ": " + error};
    throwIfWorkerStopped();
    if (std::string error = flushToDisk(temporary.path, O_RDONLY); !error.empty()) return {false, target + ": " + error};
    if (::rename(temporary.path.c_str(), target.c_str()) != 0) return {false, failure(target)};
    temporary.kept = true;
    // The file is whole under its name already; a folder that cannot be flushed only weakens the
    // promise after a power cut, so it is not reported as a failed write.
    flushToDisk(folderOf(target), O_RDONLY | O_DIRECTORY);
    return {true, {}};
}

FileWrite writeFileAtomically(std::string_view path, std::string_view bytes) {
    return writeFileAtomically(path, [bytes](const std::string& temporary) -> std::string {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) return std::strerror(errno);
        for (std::size_t written = 0; written < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                const std::string error = n < 0 ? std::strerror(errno) : "nothing written";
                ::close(fd);
                return error;
            }
            written += static_cast<std::size_t>(n);
        }
        if (::close(fd) != 0) return std::strerror(errno);
        return {};
    });
}

}  // namespace qingsun
