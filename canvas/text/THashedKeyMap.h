// THashedKeyMap: values found by the CRC-32 of a key through binary search, then by the key's bytes, so
// that two keys with one hash stay two entries (the format map and the font map of the RTF converter).
//
// Contract: the map owns its keys and copies of the values (pointers and handles stay the owner's
// business: delete what they point to before Clear). Entries are kept sorted by hash.
#pragma once

#include "core/TCrc32.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

template <class V> class THashedKeyMap {
public:
    struct Entry {
        uint32_t hash;
        std::string key;
        V value;
    };

    // The value stored under key, or null.
    V* Find(const std::string& key) {
        const uint32_t hash = TCrc32::Of(key.data(), key.size());
        for (auto it = LowerBound(hash); it != entries_.end() && it->hash == hash; ++it)
            if (it->key == key)
                return &it->value;
        return nullptr;
    }
    // Adds key (not yet in the map) with value.
    void Insert(const std::string& key, V value) {
        const uint32_t hash = TCrc32::Of(key.data(), key.size());
        entries_.insert(LowerBound(hash), Entry{hash, key, std::move(value)});
    }
    void Clear() { entries_.clear(); }
    int Count() const { return int(entries_.size()); }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    typename std::vector<Entry>::iterator LowerBound(uint32_t hash) {
        return std::lower_bound(entries_.begin(), entries_.end(), hash,
                                [](const Entry& e, uint32_t h) { return e.hash < h; });
    }

    std::vector<Entry> entries_;
};
