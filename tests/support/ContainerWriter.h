// ContainerWriter: the bytes of a block container (core/blockstream.h) built in memory, segment by
// segment, in the layout the program's writer gives them, for the tests and the fuzz seeds to state a file
// themselves rather than trusting the writer under test.
//
// Layout: 128-byte blocks, each a little-endian int32 link to the next block of its segment (-1 ends the
// segment) and 124 payload bytes. Every segment takes consecutive blocks, at least one (an empty payload
// is one block that ends at once); the blocks are padded with zeros to full size, except the file's last
// block, which ends where its payload does.
//
// Contract: header-only, core level. A writer starts empty or from the bytes of a container. Add appends a
// segment and returns its first block; Bytes is the file so far (tests may damage it in place); Save writes
// it to a path, replacing any file there, and throws std::runtime_error when it cannot. ContainerFile is a
// writer with a file of its own in a fresh scratch folder, which OpenForReading saves and opens into a
// blockstream.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/blockstream.h"
#include "tests/support/TempFolder.h"

class ContainerWriter {
public:
    // A writer that appends to the bytes of an existing container (e.g. a file a tool made).
    explicit ContainerWriter(std::string bytes = {}) : bytes_(std::move(bytes)) {}

    int32_t Add(const std::vector<uint8_t>& payload) {
        constexpr size_t kBlock = blockstream::BlockSize, kPayload = blockstream::PayloadSize;
        bytes_.resize((bytes_.size() + kBlock - 1) / kBlock * kBlock, '\0'); // pad the block before
        const int32_t first = static_cast<int32_t>(bytes_.size() / kBlock);
        const size_t blocks = payload.empty() ? 1 : (payload.size() + kPayload - 1) / kPayload;
        for (size_t k = 0; k < blocks; ++k) {
            const uint32_t next = k + 1 < blocks ? static_cast<uint32_t>(first + k + 1) : 0xFFFFFFFFu;
            for (int b = 0; b < 4; ++b)
                bytes_.push_back(static_cast<char>(next >> (8 * b)));
            const size_t from = k * kPayload,
                         n = std::min(kPayload, payload.size() - std::min(from, payload.size()));
            bytes_.append(reinterpret_cast<const char*>(payload.data()) + from, n);
        }
        return first;
    }
    // The block the next Add returns.
    int32_t NextBlock() const {
        return static_cast<int32_t>((bytes_.size() + blockstream::BlockSize - 1) / blockstream::BlockSize);
    }
    const std::string& Bytes() const { return bytes_; }
    std::string& Bytes() { return bytes_; }
    std::vector<uint8_t> Data() const { return std::vector<uint8_t>(bytes_.begin(), bytes_.end()); }

    void Save(const std::string& path) const { WriteWholeFile(path, bytes_); }

private:
    std::string bytes_;
};

// The payload of the segment that begins at block `first` of a container's bytes: the payloads of its
// chain, read without the program's container so that a layout is checked against the format itself. A
// chain that leaves the file ends the segment there; at most 100000 blocks are followed.
inline std::string ContainerSegment(const std::string& file, int32_t first) {
    std::string out;
    for (int32_t b = first, hops = 0; b >= 0 && hops < 100000; ++hops) {
        const size_t at = size_t(b) * blockstream::BlockSize;
        if (at + 4 > file.size())
            break;
        out += file.substr(at + 4, blockstream::PayloadSize);
        uint32_t next = 0;
        for (int k = 0; k < 4; ++k)
            next |= uint32_t(static_cast<uint8_t>(file[at + size_t(k)])) << (8 * k);
        b = static_cast<int32_t>(next);
    }
    return out;
}

class ContainerFile : public ContainerWriter {
public:
    ContainerFile() : path_(folder_.File("test.qdf")) {}
    const std::string& Path() const { return path_; }
    // Saves the bytes and opens the file for reading into bs.
    void OpenForReading(blockstream& bs) const {
        Save(path_);
        if (bs.Open(path_.c_str(), true) != 0)
            throw std::runtime_error("cannot open " + path_);
    }

private:
    TempFolder folder_;
    std::string path_;
};
