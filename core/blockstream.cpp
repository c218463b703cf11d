#include "core/blockstream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/RegularFile.h"

namespace {
// Offsets are computed in 64 bits: a block number read from a file can be anything.
off_t BlockOffset(int64_t block) {
    return static_cast<off_t>(block * blockstream::BlockSize);
}
} // namespace

void TSimpleOStreamBlock::Write(const void* buffer, int n) {
    const auto* p = static_cast<const uint8_t*>(buffer);
    for (int i = 0; i < n; ++i)
        owner_->PutByte(p[i]);
}

void TSimpleOStreamBlock::Put(uint8_t byte) {
    owner_->PutByte(byte);
}

bool TSimpleOStreamBlock::Ok() const {
    return !owner_->writeFailed_;
}

blockstream::blockstream() : output_(this) {}

blockstream::~blockstream() {
    Close();
}

int blockstream::Open(const char* path, bool readMode) {
    Close();
    readMode_ = readMode;
    if (!path)
        return EINVAL;
    if (readMode) {
        // A report name may be a FIFO or a device: the one non-blocking open refuses all but regular
        // files (EISDIR for a folder) without ever waiting for a writer.
        int64_t size = 0;
        FILE* f = OpenRegularStream(path, "rb", &size);
        if (!f)
            return errno;
        file_ = f;
        fileSize_ = size;
        const int64_t whole = fileSize_ / BlockSize;
        blockCount_ = whole > INT32_MAX ? INT32_MAX : static_cast<int32_t>(whole);
        fileBlocks_ = (fileSize_ + BlockSize - 1) / BlockSize;
    } else {
        std::remove(path); // a missing file is not an error here; the open below reports real failures
        FILE* f = OpenRegularStream(path, "w+b");
        if (!f)
            return errno;
        file_ = f;
    }
    return 0;
}

int blockstream::Close() {
    int result = 0;
    if (file_)
        result = std::fclose(file_);
    file_ = nullptr;
    blockCount_ = 0;
    current_ = 0;
    position_ = 0;
    fill_ = 0;
    next_ = -1;
    fileSize_ = 0;
    fileBlocks_ = 0;
    visited_ = std::unordered_set<int64_t>();
    writePosValid_ = false;
    writeFailed_ = false;
    return result;
}

void blockstream::SetSegment(int32_t block) {
    if (!file_)
        return;
    current_ = block;
    next_ = block;
    position_ = 0;
    fill_ = 0;
    // A fresh set, not clear(): clear keeps the bucket array of the largest segment read so far and would
    // wipe it again for every small segment after it. (Assigning {} is clear() too: it picks the
    // initializer-list assignment, which keeps the buckets.)
    if (!visited_.empty())
        visited_ = std::unordered_set<int64_t>();
    writePosValid_ = false;
}

// Loads the payload of the next block of the chain; false ends the segment for good.
bool blockstream::FetchBlock() {
    const int64_t k = next_;
    next_ = -1;
    // Every block of a chain that stays inside the file and never returns into itself is distinct, so at
    // most fileBlocks_ blocks are followed.
    if (k < 0 || k >= fileBlocks_ || !visited_.insert(k).second)
        return false;

    if (fseeko(file_, BlockOffset(k), SEEK_SET) != 0)
        return false;
    uint8_t link[4];
    if (std::fread(link, 1, sizeof link, file_) != sizeof link)
        return false;
    const int32_t following = static_cast<int32_t>(LoadUInt32LE(link));
    fill_ = static_cast<uint32_t>(std::fread(buffer_, 1, PayloadSize, file_));
    position_ = 0;
    if (fill_ == 0)
        return false;
    next_ = following;
    return true;
}

int blockstream::Get() {
    if (!file_ || !readMode_)
        return -1;
    if (position_ >= fill_ && !FetchBlock())
        return -1;
    return buffer_[position_++];
}

int blockstream::Read(void* buffer, int n) {
    if (!file_ || !readMode_ || n <= 0)
        return 0;
    auto* p = static_cast<uint8_t*>(buffer);
    int count = 0;
    while (count < n) {
        if (position_ >= fill_ && !FetchBlock())
            break;
        const uint32_t take = std::min<uint32_t>(fill_ - position_, static_cast<uint32_t>(n - count));
        std::memcpy(p + count, buffer_ + position_, take);
        position_ += take;
        count += static_cast<int>(take);
    }
    return count;
}

int32_t blockstream::newsegment() {
    writePosValid_ = false;
    if (!file_ || readMode_ || fseeko(file_, 0, SEEK_END) != 0)
        throw std::runtime_error("blockstream::newsegment: seek failed");
    const off_t size = ftello(file_);
    const int64_t block = (static_cast<int64_t>(size) + BlockSize - 1) / BlockSize;
    if (size < 0 || block > INT32_MAX)
        throw std::runtime_error("blockstream::newsegment: seek failed");
    static const uint8_t zeros[BlockSize] = {};
    const size_t pad = static_cast<size_t>(block * BlockSize - size);
    if (pad && std::fwrite(zeros, 1, pad, file_) != pad)
        throw std::runtime_error("blockstream::newsegment: fwrite failed");
    uint8_t link[4];
    StoreUInt32LE(link, static_cast<uint32_t>(-1));
    if (std::fwrite(link, 1, sizeof link, file_) != sizeof link)
        throw std::runtime_error("blockstream::newsegment: fwrite failed");
    return static_cast<int32_t>(block);
}

int32_t blockstream::StartSegment() {
    const int32_t block = newsegment();
    SetSegment(block);
    return block;
}

void blockstream::PutByte(uint8_t byte) {
    if (!file_ || readMode_ || next_ < 0) {
        writeFailed_ = true;
        return;
    }
    if (position_ >= PayloadSize) {
        const int32_t full = next_;
        const int32_t added = newsegment();
        uint8_t link[4];
        StoreUInt32LE(link, static_cast<uint32_t>(added));
        if (fseeko(file_, BlockOffset(full), SEEK_SET) != 0 ||
            std::fwrite(link, 1, sizeof link, file_) != sizeof link)
            writeFailed_ = true;
        next_ = added;
        position_ = 0;
        writePosValid_ = false;
    }
    if (!writePosValid_) {
        if (fseeko(file_, BlockOffset(next_) + 4 + position_, SEEK_SET) != 0) {
            writeFailed_ = true;
            return;
        }
        writePosValid_ = true;
    }
    if (std::fputc(byte, file_) == EOF) {
        writeFailed_ = true;
        writePosValid_ = false;
        return;
    }
    ++position_;
}
