#include "canvas/TRecArena.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr size_t kHeaderBytes = alignof(std::max_align_t); // keeps the block's data fully aligned

} // namespace

TRecArena::Block* TRecArena::NewBlock(size_t bytes) {
    if (bytes > SIZE_MAX - kHeaderBytes)
        throw std::bad_alloc();
    return static_cast<Block*>(::operator new(kHeaderBytes + bytes));
}

void* TRecArena::Allocate(size_t bytes, size_t alignment) {
    const uintptr_t at = (reinterpret_cast<uintptr_t>(next_) + alignment - 1) & ~(uintptr_t{alignment} - 1);
    if (next_ && at <= reinterpret_cast<uintptr_t>(end_) && bytes <= reinterpret_cast<uintptr_t>(end_) - at) {
        next_ = reinterpret_cast<char*>(at + bytes);
        return reinterpret_cast<void*>(at);
    }
    if (bytes > kBlockBytes / 4) {
        // Its own block, behind the current one: the current block's free room stays in use.
        Block* own = NewBlock(bytes);
        if (blocks_) {
            own->next = blocks_->next;
            blocks_->next = own;
        } else {
            own->next = nullptr;
            blocks_ = own;
        }
        return reinterpret_cast<char*>(own) + kHeaderBytes;
    }
    Block* block = NewBlock(kBlockBytes);
    block->next = blocks_;
    blocks_ = block;
    char* data = reinterpret_cast<char*>(block) + kHeaderBytes;
    next_ = data + bytes;
    end_ = data + kBlockBytes;
    return data;
}

const char* TRecArena::CopyText(const char* text) {
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(Allocate(n, 2)); // even: TRecText tags its pointers
    std::memcpy(copy, text, n);
    return copy;
}

void TRecArena::Release() noexcept {
    while (blocks_) {
        Block* next = blocks_->next;
        ::operator delete(blocks_);
        blocks_ = next;
    }
    next_ = nullptr;
    end_ = nullptr;
}
