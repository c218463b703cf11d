// TTextHints: the positioned characters of a laid-out text, handed from the PDF text layout to the
// recorded text operations so that a replay puts every character where the layout did.
//
// Contract: the hints own their entries; copies are exact (capacity equal to the source's count).
#pragma once

#include <cstdint>

#include "core/TGrowArray.h"

struct TTextHint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t ch = 0;
};

class TTextHints {
public:
    static constexpr int32_t kStep = 32;

    TTextHints() = default;
    TTextHints(const TTextHints& other) = default;
    TTextHints& operator=(const TTextHints& other) = default;

    // Drops the content and allocates room for n entries (count 0); n <= 0 leaves no storage.
    void Reserve(int32_t n) { items_.Reserve(n); }
    void Push(int32_t x, int32_t y, int32_t ch) { items_.Append(TTextHint{x, y, ch}); }
    void Assign(const TTextHints& other) { items_ = other.items_; }
    void Clear() { items_.Clear(); }

    int32_t Count() const { return items_.Count(); }
    int32_t Capacity() const { return items_.Capacity(); }
    const TTextHint& operator[](int32_t i) const { return items_[i]; }
    const TTextHint* begin() const { return items_.begin(); }
    const TTextHint* end() const { return items_.end(); }

private:
    TGrowArray<TTextHint, kStep> items_;
};
