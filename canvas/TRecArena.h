// TRecArena: the memory of one recorded page. The recorder builds its records, their texts and their
// hints in it, so that a page costs what its records hold and not a heap block (with its overhead and
// spare room) for each of them, nor a list of pointers to them.
//
// Contract:
// - Memory handed out stays valid, unmoved, until Release or destruction, which free all of it at once;
//   nothing in it is destroyed by the arena (the recorder runs the records' destructors first).
// - Records (AddRecord) lie one after another from the start of each block, in the order they were
//   added, blocks in order too, so that the owner walks them (ForEachRecordSpan) knowing each record's
//   size from the record itself. Other memory (Allocate: texts, hints) is taken from the end of the
//   block downwards, so it never sits between two records. A request too large for a quarter of a
//   block gets a block of its own, so a long text wastes no more than a short one.
// - Running out of memory throws std::bad_alloc and hands out nothing.
#pragma once

#include <cstddef>

class TRecArena {
public:
    // A block and the heap's own header in 2 KB: a page of a table wastes at most part of one.
    static constexpr size_t kBlockBytes = 2048 - 48;
    // Records are placed on this alignment, and their sizes are rounded up to it (RecordBytes).
    static constexpr size_t kRecordAlign = alignof(std::max_align_t) < 8 ? alignof(std::max_align_t) : 8;

    static constexpr size_t RecordBytes(size_t size) {
        return (size + kRecordAlign - 1) & ~(kRecordAlign - 1);
    }

    TRecArena() = default;
    ~TRecArena() { Release(); }
    TRecArena(const TRecArena&) = delete;
    TRecArena& operator=(const TRecArena&) = delete;

    // Room for a record of size bytes (at most kBlockBytes), after the records already added.
    void* AddRecord(size_t size);
    // bytes with the given alignment (a power of two, at most kRecordAlign).
    void* Allocate(size_t bytes, size_t alignment);
    // A terminated copy of text, at an even address; null for a null text.
    const char* CopyText(const char* text);
    void Release() noexcept;

    // f(first, end) for the records of each block in order; the records fill [first, end) back to back.
    template <class F> void ForEachRecordSpan(F f) const {
        for (const Block* b = first_; b; b = b->next)
            if (b->recordsEnd != Data(b))
                f(Data(b), b->recordsEnd);
    }

private:
    struct Block {
        Block* next;
        char* recordsEnd; // records fill [Data, recordsEnd)
        char* otherBegin; // other memory fills [otherBegin, Data + kBlockBytes)
    };
    static constexpr size_t kHeaderBytes =
        (sizeof(Block) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    static char* Data(const Block* b) {
        return const_cast<char*>(reinterpret_cast<const char*>(b)) + kHeaderBytes;
    }
    // A new empty block, last in the walk.
    Block* AppendBlock();
    void FreeList(Block*& list) noexcept;

    Block* first_ = nullptr; // blocks with records, in order
    Block* last_ = nullptr;  // the block being filled
    Block* own_ = nullptr;   // blocks of single large requests
};
