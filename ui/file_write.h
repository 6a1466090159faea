#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qingsun {

// The outcome of writing a file: success, or why not in words a user can act on
// ("/home/u/x.xlsx: Permission denied").
struct FileWrite {
    bool ok = false;
    std::string error;

    explicit operator bool() const { return ok; }
};

// Fills a temporary file at the given path; returns "" on success, else why it failed.
using FileFiller = std::function<std::string(const std::string& temporaryPath)>;

// Creates or replaces the file so that it appears whole or not at all: the content goes to a
// temporary file beside it that is flushed to the disk and renamed over the target. A target
// that exists but is no regular file (a fifo, a device) is refused, never replaced. A worker that has been told to
// stop writes nothing: WorkerStopped is thrown and no temporary file is left behind.
FileWrite writeFileAtomically(std::string_view path, const FileFiller& fill);
FileWrite writeFileAtomically(std::string_view path, std::string_view bytes);

}  // namespace qingsun
