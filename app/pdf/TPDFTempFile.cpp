/*
 * Creates an empty file under a unique name and lists it for removal; the destructor removes and
 * unlists it, and a failed creation leaves the path empty.
 */
#include "app/pdf/TPDFTempFile.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/TemporaryFiles.h"
#include "core/TemporaryFolder.h"

TPDFTempFile::TPDFTempFile(const char* suffix) {
    std::string pattern = TemporaryFolder() + "/ORVEXPDF" + std::to_string(getpid()) + "-XXXXXX" + suffix;
    // mkstemps needs the suffix length to find the six X characters before it, and overwrites them
    // in pattern itself.
    const int fd = mkstemps(pattern.data(), static_cast<int>(std::strlen(suffix)));
    if (fd < 0)
        return;
    close(fd);
    path_ = pattern;
    ticket_ = ListTemporaryFile(path_);
}

TPDFTempFile::~TPDFTempFile() {
    if (!path_.empty())
        std::remove(path_.c_str());
    UnlistTemporaryFile(ticket_);
}
