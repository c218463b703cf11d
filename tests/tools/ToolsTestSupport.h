// Helpers shared by the report-author tests: the shared scratch folder and whole-file helpers, and
// reading the bytes of a file as the format lays them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/TempFolder.h"

// The entries of a folder, "." and ".." aside.
int FilesIn(const std::string& folder);
// The little-endian uint32 at byte `at` (at + 4 must lie inside bytes).
uint32_t U32(const std::string& bytes, size_t at);
