// TOwnedList: the base of the owning lists of the class model (variables, methods, ports, method-table
// entries, instructions): pointers in list order, each item deleted with the list.
//
// Contract:
// - Append takes ownership, also when it throws (the item is then deleted). At is checked: null outside
//   the list. Clear deletes every item. Iteration visits the items in order.
// - The list itself cannot be copied: its items may be polymorphic, so each list says how it copies
//   (AppendCopies for a list of one concrete class, the items' Clone otherwise).
// - Only a base: a list is never deleted through a pointer to it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

template <class T> class TOwnedList {
public:
    TOwnedList(const TOwnedList&) = delete;
    TOwnedList& operator=(const TOwnedList&) = delete;

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    T* At(int32_t i) const { return i >= 0 && i < Count() ? items_[static_cast<size_t>(i)] : nullptr; }
    void Append(T* item) {
        std::unique_ptr<T> guard(item);
        items_.push_back(item);
        guard.release();
    }
    void Clear() {
        static_assert(sizeof(T) > 0, "the items must be complete where a list is cleared or destroyed");
        for (T* item : items_)
            delete item;
        items_.clear();
    }
    typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T*>::const_iterator end() const { return items_.end(); }

protected:
    TOwnedList() = default;
    ~TOwnedList() { Clear(); }
    // Appends a copy (T's copy constructor) of every item of other.
    void AppendCopies(const TOwnedList& other) {
        for (T* item : other.items_)
            Append(new T(*item));
    }

    std::vector<T*> items_;
};
