// TMemoryIStream and TMemoryOStream: byte streams over memory, for tests and tools.
//
// Contract:
// - TMemoryIStream reads a byte range it does not own (the caller keeps it alive), or a vector it was
//   given and owns. Like the block container, it reports the end only by short counts and -1: Ok() stays
//   true. Peek returns the next byte or -1.
// - TMemoryOStream appends to its own vector. With a limit set, bytes beyond the limit are dropped and
//   Ok() turns false, so tests can make a Save fail at any byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/TSimpleStream.h"

class TMemoryIStream : public TSimpleIStream {
public:
    TMemoryIStream(const void* data, size_t size);
    explicit TMemoryIStream(std::vector<uint8_t> bytes);
    TMemoryIStream(const TMemoryIStream&) = delete;
    TMemoryIStream& operator=(const TMemoryIStream&) = delete;

    int Read(void* buffer, int n) override;
    int Get() override;
    int Peek() override;

    size_t Position() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - pos_; }

private:
    std::vector<uint8_t> owned_;
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

class TMemoryOStream : public TSimpleOStream {
public:
    TMemoryOStream() = default;

    void Write(const void* buffer, int n) override;
    void Put(uint8_t byte) override;
    bool Ok() const override { return !failed_; }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t>& Bytes() { return bytes_; }
    // Accept at most limit bytes in all; later bytes are dropped and Ok() becomes false.
    void SetLimit(size_t limit) { limit_ = limit; }

private:
    std::vector<uint8_t> bytes_;
    size_t limit_ = SIZE_MAX;
    bool failed_ = false;
};
