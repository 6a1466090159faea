/*
 * Mounts a tmpfs over a fresh temporary folder. If the mount fails, the errno text is kept for the
 * test to report. Later calls can remount the medium read-only or fill it.
 */
#include "tests/support/own_medium.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "tests/support/controls_contract.h"

namespace qingsun::testing {

OwnMedium::OwnMedium(const char* size) : folder_(makeTemporaryFolder("medium")) {
    const std::string options = std::string("size=") + size;
    // For example, size "1M" gives the mount options "size=1M".
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0) mounted_ = true;
    else why_ = std::strerror(errno);
}

OwnMedium::~OwnMedium() {
    // MNT_DETACH detaches the mount even while files in it are still open.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool OwnMedium::makeReadOnly() {
    return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void OwnMedium::fill() {
    std::ofstream filler(folder_ + "/filler", std::ios::binary);
    const std::string page(4096, 'x');
    // Each page is flushed on its own, so the loop ends at the first page the medium refuses.
    while (filler.write(page.data(), static_cast<std::streamsize>(page.size())) && filler.flush()) {
    }
}

}  // namespace qingsun::testing
