// TKeyTable: the name-value texts of a report's global keys (GlobalGet/GlobalSet), copied for each
// layout run so its pages print the keys as they were.
//
// Contract: the table owns its entries. Names compare without regard to ASCII case and keep the spelling
// of their first setting. CopyFrom copies before it clears, so a table may be copied from itself.
#pragma once

#include <cstdint>

#include "core/TGrowArray.h"
#include "core/TStr.h"

struct TKeyEntry {
    TStr name;
    TStr value;
};

class TKeyTable {
public:
    static constexpr int32_t kStep = 8;

    TKeyTable() = default;
    TKeyTable(const TKeyTable& other) { CopyFrom(other); }
    TKeyTable& operator=(const TKeyTable& other) {
        CopyFrom(other);
        return *this;
    }
    ~TKeyTable() { Clear(); }

    // The value of the entry named name (ASCII case ignored); "" when there is none.
    const char* Get(const char* name) const;
    // Replaces the value of an existing entry, or appends {name, value}.
    void Set(const char* name, const char* value);
    void Clear();
    // A deep copy of every entry of other, in order.
    void CopyFrom(const TKeyTable& other);

    int32_t Count() const { return items_.Count(); }
    int32_t Capacity() const { return items_.Capacity(); }
    // The entry at index i, or null outside the table.
    const TKeyEntry* Entry(int32_t i) const { return i >= 0 && i < items_.Count() ? items_[i] : nullptr; }

private:
    TKeyEntry* FindEntry(const char* name) const;

    TGrowArray<TKeyEntry*, kStep> items_;
};
