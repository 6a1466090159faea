/*
 * Reads a configuration file's bytes only when it is a regular file under kConfigFileLimit, and
 * says what a configured path is when it is of the wrong kind. Both use stat, which follows links,
 * so a link to a folder counts as a folder; the reader then opens without blocking and checks the
 * opened descriptor again before it reads.
 */
#include "settings/config_file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "settings/escaped_text.h"

namespace qingsun {

namespace {

// What a file that is not a regular one is, for the message.
const char* notRegularKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a fifo";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Every refusal starts with the path, escaped so that a name holding control characters still
// prints on one line.
ConfigFileText failure(const std::filesystem::path& file, const std::string& what) {
    return {std::nullopt, escapedText(file.string()) + ": " + what};
}

std::string tooLarge() { return "is 1 MiB or larger; a configuration file must be smaller"; }

}  // namespace

std::string namedPathProblem(const std::filesystem::path& path, bool folder) {
    struct stat info {};
    // Any stat failure, a missing path among them, counts as no problem here.
    if (::stat(path.c_str(), &info) != 0) return {};
    if (folder) {
        if (S_ISDIR(info.st_mode)) return {};
        return std::string("is ") + (S_ISREG(info.st_mode) ? "a file" : notRegularKind(info.st_mode)) + ", not a folder";
    }
    return S_ISREG(info.st_mode) ? std::string() : std::string("is ") + notRegularKind(info.st_mode) + ", not a file";
}

ConfigFileText readConfigFileText(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return failure(file, std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return failure(file, std::string("is ") + notRegularKind(info.st_mode) + ", not a file");
    // Example: a file of exactly 1048576 bytes is refused here, before it is opened.
    if (static_cast<std::size_t>(info.st_size) >= kConfigFileLimit) return failure(file, tooLarge());

    // Non-blocking, and checked again once open, in case the name now stands for something else.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failure(file, std::string("cannot be read: ") + std::strerror(errno));
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        ::close(fd);
        return failure(file, std::string("cannot be read: ") + std::strerror(error));
    }
    if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        return failure(file, std::string("is ") + notRegularKind(opened.st_mode) + ", not a file");
    }
    // The buffer is one byte larger than the limit, so a read that fills it proves the file
    // reached the limit.
    std::string text(kConfigFileLimit + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        // A read cut short by a signal is retried rather than reported.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return failure(file, std::string("cannot be read: ") + std::strerror(error));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Example: a file that was 100 bytes at the stat but has grown to 2 MiB stops reading at
    // 1048577 bytes and is refused here.
    if (got >= kConfigFileLimit) return failure(file, tooLarge());
    text.resize(got);
    return {std::move(text), {}};
}

}  // namespace qingsun
