/*
 * Walks a directory stream to count a folder's entries and decodes integers from raw string bytes.
 */
#include "tests/tools/ToolsTestSupport.h"

#include <dirent.h>

#include "core/TSimpleStream.h"

int FilesIn(const std::string& folder) {
    int entries = 0;
    // A folder that cannot be opened counts as 0.
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            entries += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
        closedir(d);
    }
    return entries;
}

uint32_t U32(const std::string& b, size_t at) {
    return LoadUInt32LE(reinterpret_cast<const uint8_t*>(b.data() + at));
}
