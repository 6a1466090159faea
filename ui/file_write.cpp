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
    TemporaryFile temporary{target + ".partXXXXXX"};
    const int fd = ::mkstemp(temporary.path.data());
    if (fd < 0) return {false, failure(target)};
    const bool modeSet = ::fchmod(fd, 0644) == 0;
    ::close(fd);
    if (!modeSet) return {false, failure(target)};
    if (std::string error = fill(temporary.path); !error.empty()) return {false, target + ": " + error};
    throwIfWorkerStopped();
    if (::rename(temporary.path.c_str(), target.c_str()) != 0) return {false, failure(target)};
    temporary.kept = true;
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
