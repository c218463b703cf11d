// TGrowArray: the growable array {items, count, capacity} under the program's lists (region entries,
// key tables, text hints, attachment lists).
//
// Contract: the array owns its element storage, not what pointer elements point to; an owner of pointer
// elements deletes them before Clear(). Appending to a full array grows its capacity by the fixed Step of
// the list (never by doubling: the step is part of the observable capacities). The storage behind a
// capacity is allocated as the elements come, doubling up to it, so that the many lists of one element
// (a node's region) hold one, not Step. Clear() frees the storage and leaves count and capacity 0.
// Elements must be default-constructible and copy-assignable.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

template <class T, int32_t Step> class TGrowArray {
    static_assert(Step > 0, "a growable array needs a positive step");

public:
    constexpr TGrowArray() = default;
    TGrowArray(const TGrowArray& other) { CopyFrom(other); }
    TGrowArray& operator=(const TGrowArray& other) {
        if (this != &other) {
            TGrowArray copy(other); // copy first: other may live inside what we free
            Swap(copy);
        }
        return *this;
    }
    ~TGrowArray() { delete[] items_; }

    int32_t Count() const { return count_; }
    int32_t Capacity() const { return capacity_; }
    bool Empty() const { return count_ == 0; }
    T& operator[](int32_t i) { return items_[i]; }
    const T& operator[](int32_t i) const { return items_[i]; }
    T* begin() { return items_; }
    T* end() { return items_ + count_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + count_; }

    void Append(const T& value) {
        if (count_ == allocated_) {
            T keep = value; // value may be an element of the array that Grow frees
            Grow();
            items_[count_++] = std::move(keep);
            return;
        }
        items_[count_++] = value;
    }

    // Drops the content and allocates exactly n elements (count 0).
    void Reserve(int32_t n) {
        Clear();
        if (n > 0) {
            items_ = new T[n];
            capacity_ = n;
            allocated_ = n;
        }
    }

    void Clear() {
        delete[] items_;
        items_ = nullptr;
        count_ = 0;
        capacity_ = 0;
        allocated_ = 0;
    }

    void Swap(TGrowArray& other) noexcept {
        std::swap(items_, other.items_);
        std::swap(count_, other.count_);
        std::swap(capacity_, other.capacity_);
        std::swap(allocated_, other.allocated_);
    }

private:
    void CopyFrom(const TGrowArray& other) {
        if (other.count_ == 0)
            return;
        items_ = new T[other.count_]; // an exact copy: capacity equals the source's count
        capacity_ = other.count_;
        allocated_ = other.count_;
        for (int32_t k = 0; k < other.count_; ++k)
            items_[k] = other.items_[k];
        count_ = other.count_;
    }

    // The storage is full: a full capacity steps by Step, and the storage doubles up to the capacity.
    void Grow() {
        int32_t capacity = capacity_;
        if (count_ == capacity) {
            if (capacity > INT32_MAX - Step)
                throw std::bad_alloc();
            capacity += Step;
        }
        const int32_t doubled = allocated_ > capacity / 2 ? capacity : 2 * allocated_;
        const int32_t allocated = std::min(capacity, std::max(count_ + 1, doubled));
        T* bigger = new T[allocated];
        for (int32_t k = 0; k < count_; ++k)
            bigger[k] = std::move(items_[k]);
        delete[] items_;
        items_ = bigger;
        capacity_ = capacity;
        allocated_ = allocated;
    }

    T* items_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    int32_t allocated_ = 0; // the storage's length: count_ <= allocated_ <= capacity_
};
