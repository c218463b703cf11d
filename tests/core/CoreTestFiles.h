// Test helpers for code that reads files: the shared scratch folder and record builder, and a container
// writer for hand-made segments.
#pragma once

#include <algorithm>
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

// Appends payload to the bytes of a container file as one segment of consecutive blocks (padding the file
// to a whole block first) and returns its first block: the fast way to build large inputs in memory.
inline int32_t AppendSegment(std::string& file, const std::vector<uint8_t>& payload) {
    constexpr size_t kBlock = blockstream::BlockSize, kPayload = blockstream::PayloadSize;
    file.resize((file.size() + kBlock - 1) / kBlock * kBlock, '\0');
    const int32_t first = static_cast<int32_t>(file.size() / kBlock);
    const size_t blocks = payload.empty() ? 1 : (payload.size() + kPayload - 1) / kPayload;
    for (size_t k = 0; k < blocks; ++k) {
        const uint32_t next = k + 1 < blocks ? static_cast<uint32_t>(first + k + 1) : 0xFFFFFFFFu;
        for (int b = 0; b < 4; ++b)
            file.push_back(static_cast<char>(next >> (8 * b)));
        const size_t from = k * kPayload,
                     n = std::min(kPayload, payload.size() - std::min(from, payload.size()));
        file.append(reinterpret_cast<const char*>(payload.data()) + from, n);
    }
    return first;
}
