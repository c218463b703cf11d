// Test helpers for code that reads files: the shared scratch folder and record builder, and a container
// writer for hand-made segments.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/blockstream.h"
#include "tests/support/LeRecord.h"
#include "tests/support/TempFolder.h"

// Writes a container: every payload of `segments` into a new segment of its own, in order, then the
// payload that `last` builds from their block numbers into one more segment. Returns that segment.
inline int32_t WriteContainer(const std::string& path, const std::vector<std::vector<uint8_t>>& segments,
                              const std::function<std::vector<uint8_t>(const std::vector<int32_t>&)>& last) {
    blockstream bs;
    if (bs.Open(path.c_str(), false) != 0)
        throw std::runtime_error("cannot create " + path);
    std::vector<int32_t> blocks;
    for (const auto& s : segments) {
        blocks.push_back(bs.StartSegment());
        if (!s.empty())
            bs.Output().Write(s.data(), static_cast<int>(s.size()));
    }
    int32_t dir = bs.StartSegment();
    std::vector<uint8_t> payload = last(blocks);
    if (!payload.empty())
        bs.Output().Write(payload.data(), static_cast<int>(payload.size()));
    bs.Close();
    return dir;
}
