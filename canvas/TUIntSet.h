// TUIntSet: a sorted set of unsigned 32-bit keys without duplicates.
//
// The set owns its storage; keys are kept in ascending order so that a lookup is a binary search. It is
// used for the process-wide FontsToEmbed set (face keys), which is written by TCanvasActive::SetFont and
// read by the PDF font code; nothing in it is guarded, the program has one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TUIntSet {
public:
    // True when key is present; index then receives its position, otherwise the position at which it
    // would have to be inserted to keep the order.
    bool Find(uint32_t key, int* index = nullptr) const;
    bool Contains(uint32_t key) const { return Find(key); }

    // Inserts key unless it is present; true when it was added.
    bool Insert(uint32_t key);

    void Clear();
    int Count() const { return static_cast<int>(keys_.size()); }
    uint32_t At(int i) const { return keys_[static_cast<size_t>(i)]; }
    int Capacity() const { return static_cast<int>(keys_.capacity()); }

private:
    // Storage grows in steps of 32 keys, as the other word sets of the canvas code do.
    static constexpr size_t kGrowStep = 32;
    std::vector<uint32_t> keys_;
};
