/*
 * Hands out memory from a chain of fixed-size blocks, each filled from both ends: records grow
 * upwards and other data downwards until they would meet. AddRecord and Allocate look for room
 * only in the newest block, so space left in an earlier one is not used again. Oversized requests
 * go on a separate list that the record walk does not visit. Release frees both lists and leaves
 * an empty arena that can be filled again.
 */
#include "canvas/TRecArena.h"

#include <cstdint>
#include <cstring>
#include <new>

TRecArena::Block* TRecArena::AppendBlock() {
    auto* b = static_cast<Block*>(::operator new(kHeaderBytes + kBlockBytes));
    b->next = nullptr;
    b->recordsEnd = Data(b);
    b->otherBegin = Data(b) + kBlockBytes;
    if (last_)
        last_->next = b;
    else
        first_ = b;
    last_ = b;
    return b;
}

void* TRecArena::AddRecord(size_t size) {
    // Rounding first keeps recordsEnd aligned for the next record: at alignment 8, 13 bytes take
    // 16.
    size = RecordBytes(size);
    if (size > kBlockBytes)
        throw std::bad_alloc();
    Block* b = last_;
    if (!b || static_cast<size_t>(b->otherBegin - b->recordsEnd) < size)
        b = AppendBlock();
    char* at = b->recordsEnd;
    b->recordsEnd += size;
    return at;
}

void* TRecArena::Allocate(size_t bytes, size_t alignment) {
    if (last_ && bytes <= static_cast<size_t>(last_->otherBegin - last_->recordsEnd)) {
        // Rounding the start down keeps the alignment: 10 bytes below address 1003 at alignment 4
        // start at 992.
        const uintptr_t at =
            (reinterpret_cast<uintptr_t>(last_->otherBegin) - bytes) & ~(uintptr_t{alignment} - 1);
        if (at >= reinterpret_cast<uintptr_t>(last_->recordsEnd)) {
            last_->otherBegin = reinterpret_cast<char*>(at);
            return last_->otherBegin;
        }
    }
    if (bytes > kBlockBytes / 4) {
        if (bytes > SIZE_MAX - kHeaderBytes)
            throw std::bad_alloc();
        auto* own = static_cast<Block*>(::operator new(kHeaderBytes + bytes));
        own->next = own_;
        own_ = own;
        return Data(own);
    }
    // At most 500 bytes are asked for here, so a new block of 2000 has room without another check.
    Block* b = AppendBlock();
    b->otherBegin = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(b->otherBegin) - bytes) &
                                            ~(uintptr_t{alignment} - 1));
    return b->otherBegin;
}

const char* TRecArena::CopyText(const char* text) {
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(Allocate(n, 2)); // even: TRecText tags its pointers
    std::memcpy(copy, text, n);
    return copy;
}

void TRecArena::FreeList(Block*& list) noexcept {
    while (list) {
        Block* next = list->next;
        ::operator delete(list);
        list = next;
    }
}

void TRecArena::Release() noexcept {
    FreeList(first_);
    FreeList(own_);
    // FreeList nulls the heads it is given; last_ would still point into freed memory.
    last_ = nullptr;
}
