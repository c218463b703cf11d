/*
 * Keeps name-value pairs as separately allocated entries in insertion order. Get and Set share one
 * linear, case-blind lookup, so setting a known name replaces its value instead of adding a second
 * entry.
 */
#include "core/TKeyTable.h"

#include <memory>

#include "platform/AsciiCase.h"

TKeyEntry* TKeyTable::FindEntry(const char* name) const {
    if (!name)
        name = "";
    for (TKeyEntry* e : items_)
        if (AsciiCaseCompare(e->name.c_str(), name) == 0)
            return e;
    return nullptr;
}

const char* TKeyTable::Get(const char* name) const {
    TKeyEntry* e = FindEntry(name);
    return e ? e->value.c_str() : "";
}

void TKeyTable::Set(const char* name, const char* value) {
    if (TKeyEntry* e = FindEntry(name)) {
        e->value.Assign(value);
        return;
    }
    std::unique_ptr<TKeyEntry> e(new TKeyEntry);
    e->name.Assign(name);
    e->value.Assign(value);
    // Append can throw while growing, so the unique_ptr gives up the entry only once the array
    // holds it.
    items_.Append(e.get());
    e.release();
}

void TKeyTable::Clear() {
    for (TKeyEntry* e : items_)
        delete e;
    items_.Clear();
}

void TKeyTable::CopyFrom(const TKeyTable& other) {
    // The copy is made before anything is cleared: other may be this table.
    TGrowArray<TKeyEntry*, kStep> copy;
    try {
        for (const TKeyEntry* e : other.items_) {
            std::unique_ptr<TKeyEntry> c(new TKeyEntry);
            c->name = e->name; // keeps the source's capacity; a null text stays null
            c->value = e->value;
            copy.Append(c.get());
            c.release();
        }
    } catch (...) {
        // The array frees only its pointers, so the clones made so far are deleted here; this
        // table is still unchanged.
        for (TKeyEntry* c : copy)
            delete c;
        throw;
    }
    Clear();
    items_.Swap(copy);
}
