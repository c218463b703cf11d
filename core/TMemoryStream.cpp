/*
 * Reads memory through an advancing position and appends written bytes to a vector, shortening a
 * transfer that exceeds what is left.
 */
#include "core/TMemoryStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

TMemoryIStream::TMemoryIStream(const void* data, size_t size)
    : data_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}

// The members are initialised in declaration order, so owned_ already holds the bytes when data_
// and size_ are taken from it.
TMemoryIStream::TMemoryIStream(std::vector<uint8_t> bytes)
    : owned_(std::move(bytes)), data_(owned_.data()), size_(owned_.size()) {}

int TMemoryIStream::Read(void* buffer, int n) {
    if (n <= 0)
        return 0;
    const size_t count = std::min(static_cast<size_t>(n), Remaining());
    if (count)
        std::memcpy(buffer, data_ + pos_, count);
    pos_ += count;
    return static_cast<int>(count);
}

int TMemoryIStream::Get() {
    return pos_ < size_ ? data_[pos_++] : -1;
}

int TMemoryIStream::Peek() {
    return pos_ < size_ ? data_[pos_] : -1;
}

void TMemoryOStream::Write(const void* buffer, int n) {
    if (n <= 0)
        return;
    const auto* p = static_cast<const uint8_t*>(buffer);
    // The limit may be set below what is already stored, which leaves no room. With limit 10 and 8
    // bytes held, writing 5 keeps 2 and marks failure.
    const size_t room = limit_ > bytes_.size() ? limit_ - bytes_.size() : 0;
    const size_t take = std::min(static_cast<size_t>(n), room);
    bytes_.insert(bytes_.end(), p, p + take);
    if (take < static_cast<size_t>(n))
        failed_ = true;
}

void TMemoryOStream::Put(uint8_t byte) {
    Write(&byte, 1);
}
