// TOwnedList: the base of the owning lists of the class model (variables, methods, ports, method-table
// entries, instructions): pointers in list order, each item deleted with the list.
//
// Contract:
// - Append takes ownership, also when it throws (the item is then deleted). At is checked: null outside
//   the list. Clear deletes every item. Iteration visits the items in order.
// - The list itself cannot be copied: its items may be polymorphic, so each list says how it copies
//   (AppendCopies for a list of one concrete class, the items' Clone otherwise).
// - Only a base: a list is never deleted through a pointer to it.
// - The stored form of every list is a u32 count and that many item records. SaveItems writes it with
//   the item member given (Save for plain records, Store for tagged ones). LoadItems (plain records of
//   T) and LoadTaggedItems (a class id first, read through T's registry entry) clear the list first and
//   check the count against the bytes left (QdlReadCount); a list whose load throws is left empty.
// - LoadTaggedItems registers the library's persistent classes first (RegisterQdlClasses, once per
//   process), so a reader never depends on its caller having done so.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/TRttisClass.h"
#include "core/TSimpleStream.h"
#include "qdl/QdlStream.h"
#include "qdl/RegisterQdlClasses.h"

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

    int SaveItems(TSimpleOStream& out, int (T::*write)(TSimpleOStream&) const) const {
        if (!WriteUInt32(out, static_cast<uint32_t>(items_.size())))
            return -1;
        for (T* item : items_)
            if ((item->*write)(out) != 0)
                return -1;
        return 0;
    }
    void LoadItems(TSimpleIStream& in, uint32_t minItemBytes, const char* what) {
        ReadItems(in, minItemBytes, what, [](TSimpleIStream& from) {
            auto item = std::make_unique<T>();
            item->Load(from);
            return item;
        });
    }
    void LoadTaggedItems(TSimpleIStream& in, uint32_t minItemBytes, const char* what) {
        RegisterQdlClasses();
        ReadItems(in, minItemBytes, what,
                  [](TSimpleIStream& from) { return ReadObjectAs<T>(T::RttisEntry(), from); });
    }

    std::vector<T*> items_;

private:
    template <class Read>
    void ReadItems(TSimpleIStream& in, uint32_t minItemBytes, const char* what, Read read) {
        Clear();
        try {
            const uint32_t n = QdlReadCount(in, minItemBytes, what);
            for (uint32_t k = 0; k < n; ++k)
                Append(read(in).release());
        } catch (...) {
            Clear();
            throw;
        }
    }
};
