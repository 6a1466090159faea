/*
 * Helps hand files to the desktop. findExecutable walks a colon-separated search list for a
 * regular, executable file, skipping empty entries, and rejects names that contain a slash.
 * fileUrl builds a file: address by percent-escaping the bytes that would end or change the path.
 */
#include "ui/desktop_open.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace qingsun {

bool findExecutable(std::string_view name, std::string_view searchPath) {
    if (name.empty() || name.find('/') != std::string_view::npos) return false;
    // The bound allows start to equal the size, so a trailing colon yields a final empty entry,
    // which is skipped: "/usr/bin:" checks only /usr/bin.
    for (std::size_t start = 0; start <= searchPath.size();) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string_view::npos) end = searchPath.size();
        // An empty entry means the current folder, which is never searched for a desktop tool.
        if (end > start) {
            const std::string candidate = std::string(searchPath.substr(start, end - start)) + "/" + std::string(name);
            struct stat info {};
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
                return true;
        }
        start = end + 1;
    }
    return false;
}

std::string fileUrl(std::string_view path) {
    std::string url = "file://";
    for (unsigned char c : path) {
        // A space (0x20) becomes %20; bytes above 0x7F, such as UTF-8 text, pass through
        // unchanged.
        if (c <= 0x20 || c == 0x7F || c == '%' || c == '#' || c == '?') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        } else {
            url += static_cast<char>(c);
        }
    }
    return url;
}

}  // namespace qingsun
