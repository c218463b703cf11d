/*
 * Takes the first non-empty of three environment variables, without checking that the folder
 * exists.
 */
#include "core/TemporaryFolder.h"

#include <cstdlib>

std::string TemporaryFolder() {
    for (const char* name : {"TMPDIR", "TEMP", "TMP"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return "/tmp";
}
