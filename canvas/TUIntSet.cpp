/*
 * Finds and inserts keys in a sorted vector; Insert relies on the position that a failed Find
 * reports.
 */
#include "canvas/TUIntSet.h"

bool TUIntSet::Find(uint32_t key, int* index) const {
    // Keys before lo are smaller than key, those from hi on larger. Searching 6 in 2, 5, 9 ends
    // with lo = hi = 2, the place to insert.
    size_t lo = 0, hi = keys_.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (keys_[mid] == key) {
            if (index)
                *index = static_cast<int>(mid);
            return true;
        }
        if (keys_[mid] < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (index)
        *index = static_cast<int>(lo);
    return false;
}

bool TUIntSet::Insert(uint32_t key) {
    int at = 0;
    if (Find(key, &at))
        return false;
    if (keys_.size() == keys_.capacity())
        keys_.reserve(keys_.capacity() + kGrowStep);
    keys_.insert(keys_.begin() + at, key);
    return true;
}

void TUIntSet::Clear() {
    keys_.clear();
    keys_.shrink_to_fit();
}
