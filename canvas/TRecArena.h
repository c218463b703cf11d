// TRecArena: the memory of one recorded page. The recorder builds its records, their texts and their
// hints in it, so that a page costs what its records hold and not a heap block (with its overhead and
// spare room) for each of them.
//
// Contract: memory handed out stays valid, unmoved, until Release or destruction, which free all of it
// at once; nothing in it is destroyed by the arena (the recorder runs the records' destructors first).
// Allocations come from blocks of kBlockBytes; a request too large for a quarter of one gets a block of
// its own, so a long text wastes no more than a short one. Running out of memory throws std::bad_alloc.
#pragma once

#include <cstddef>

class TRecArena {
public:
    static constexpr size_t kBlockBytes = 4096 - 32; // a block and the heap's own header in one page

    TRecArena() = default;
    ~TRecArena() { Release(); }
    TRecArena(const TRecArena&) = delete;
    TRecArena& operator=(const TRecArena&) = delete;

    // bytes with the given alignment (a power of two, at most alignof(std::max_align_t)).
    void* Allocate(size_t bytes, size_t alignment);
    // A terminated copy of text; null for a null text.
    const char* CopyText(const char* text);
    void Release() noexcept;

private:
    struct Block {
        Block* next;
    };
    Block* NewBlock(size_t bytes);

    Block* blocks_ = nullptr; // the current block first
    char* next_ = nullptr;    // free room of the current block
    char* end_ = nullptr;
};
