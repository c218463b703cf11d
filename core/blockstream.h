// blockstream: the container of report files, a file of chained 128-byte blocks.
//
// Block k lies at file offset k * 128: an int32 little-endian next-block number (-1 ends the chain), then
// 124 payload bytes. A segment is a chain named by its first block; its content is the payloads in
// chain order (the container stores no length: records carry their own). New blocks are appended at the
// end of the file after zero padding to a multiple of 128; the last block of the file is not padded.
//
// Contract:
// - Open closes any open file first. Read mode: SetSegment before the first Get; any number of segments
//   can be read in any order. Write mode: StartSegment (or SetSegment) then write through Output().
// - The blockstream owns its FILE*; Close (or the destructor) releases it.
// - Reading never throws and never trusts the file: a link that leaves the file or returns into the
//   segment's own chain ends the segment, as does a block cut short; Get then returns -1 for good.
//   Get/Read without an open file end at once. Ok() of the input side is always true: check counts.
// - Writing throws std::runtime_error only from newsegment (seek or write failure); any other failed
//   write turns Output().Ok() false.
#pragma once

#include <cstdint>
#include <cstdio>
#include <unordered_set>

#include "core/TSimpleStream.h"

class blockstream;

// The writing side of a blockstream; it belongs to its owner and forwards to it.
class TSimpleOStreamBlock : public TSimpleOStream {
public:
    explicit TSimpleOStreamBlock(blockstream* owner) : owner_(owner) {}
    void Write(const void* buffer, int n) override;
    void Put(uint8_t byte) override;
    bool Ok() const override;

private:
    blockstream* owner_;
};

class blockstream : public TSimpleIStream {
public:
    static constexpr int BlockSize = 128;
    static constexpr int PayloadSize = 124;

    blockstream();
    ~blockstream() override;
    blockstream(const blockstream&) = delete;
    blockstream& operator=(const blockstream&) = delete;

    // 0, or the errno value of the failed open: EISDIR for a folder, kNotRegularFile (platform/
    // RegularFile.h) for a FIFO, device or socket, which are refused without waiting for a partner.
    int Open(const char* path, bool readMode);
    // The close result; 0 when nothing was open.
    int Close();
    bool IsOpen() const { return file_ != nullptr; }
    bool IsReadMode() const { return readMode_; }

    // Makes the segment that begins at block current (position and fill 0). In write mode the next byte
    // written goes to block * 128 + 4. Nothing happens when no file is open.
    void SetSegment(int32_t block);
    int32_t CurrentSegment() const { return current_; }
    // Read mode: the file size at opening divided by 128, rounded down.
    int32_t BlockCount() const { return blockCount_; }

    int Get() override;
    int Read(void* buffer, int n) override;
    // Not supported by the container: 0, nothing consumed.
    int Peek() override { return 0; }

    // Write mode: appends a block, makes it the current segment and returns its number.
    int32_t StartSegment();
    // Write mode: appends a block (padding the file first) and returns its number; the current segment
    // and the write position stay where they were.
    int32_t newsegment();
    TSimpleOStream& Output() { return output_; }

private:
    friend class TSimpleOStreamBlock;
    bool FetchBlock();
    void PutByte(uint8_t byte);

    TSimpleOStreamBlock output_;
    FILE* file_ = nullptr;
    int32_t blockCount_ = 0;
    int32_t current_ = 0;
    uint8_t buffer_[PayloadSize] = {};
    uint32_t position_ = 0;
    uint32_t fill_ = 0;
    bool readMode_ = false;
    int32_t next_ = -1;

    // Read side: what the file holds and which blocks the current segment has visited. The visited set
    // grows only with blocks really read, so a link far into a large (or sparse) file costs nothing.
    int64_t fileSize_ = 0;
    int64_t fileBlocks_ = 0; // blocks that begin inside the file, the short last one included
    std::unordered_set<int64_t> visited_;
    // Write side: whether the FILE position is where the next payload byte goes, and write failures.
    bool writePosValid_ = false;
    bool writeFailed_ = false;
};
