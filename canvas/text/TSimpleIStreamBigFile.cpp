/*
 * Serves a file's bytes from a block buffer that NextByte refills, with at most one held byte in
 * front of it. Peek fills that place, and Get and Read must empty it before they touch the buffer,
 * or bytes would come out of order.
 */
#include "canvas/text/TSimpleIStreamBigFile.h"

#include "core/TWinFile.h"

#include <algorithm>
#include <cstring>

TSimpleIStreamBigFile::TSimpleIStreamBigFile(TWinFile* file) : file_(file) {}

int TSimpleIStreamBigFile::NextByte() {
    if (blockPos_ >= blockLength_) {
        if (!file_ || !file_->IsOpen())
            return -1;
        if (!block_)
            block_.reset(new uint8_t[BlockSize]);
        blockPos_ = 0;
        blockLength_ = file_->Read(block_.get(), BlockSize);
        if (blockLength_ <= 0) {
            // Length and position are now both 0, so the next call asks the file again instead of
            // reading stale bytes.
            blockLength_ = 0;
            return -1;
        }
    }
    return block_[size_t(blockPos_++)];
}

int TSimpleIStreamBigFile::Get() {
    if (held_ != NothingHeld) {
        const int c = held_;
        held_ = NothingHeld;
        return c;
    }
    return NextByte();
}

int TSimpleIStreamBigFile::Peek() {
    if (held_ == NothingHeld)
        held_ = NextByte();
    return held_;
}

int TSimpleIStreamBigFile::Read(void* buffer, int n) {
    // Unlike Get, this leaves a held end in place.
    if (held_ == -1 || n <= 0)
        return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    int stored = 0;
    if (held_ != NothingHeld) {
        out[stored++] = uint8_t(held_);
        held_ = NothingHeld;
    }
    while (stored < n) {
        if (blockPos_ < blockLength_) {
            const int take = std::min(n - stored, blockLength_ - blockPos_);
            std::memcpy(out + stored, block_.get() + blockPos_, size_t(take));
            blockPos_ += take;
            stored += take;
            continue;
        }
        // The block is used up here; this refills it and takes its first byte, and the next round
        // copies the rest in bulk.
        const int c = NextByte();
        if (c < 0)
            break;
        out[stored++] = uint8_t(c);
    }
    return stored;
}

bool TSimpleIStreamBigFile::Ok() const {
    return file_ && file_->IsOpen();
}
