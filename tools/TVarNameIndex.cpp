/*
 * Caches list positions by name and by slot, keyed by the address of the table or class, and
 * refreshes them by item count at lookup.
 */
#include "tools/TVarNameIndex.h"

#include "qdl/TNodeClass.h"
#include "qdl/TVarBase.h"
#include "qdl/TVarTable.h"

TVarNameIndex::Names& TVarNameIndex::Indexed(const TVarTable& t) {
    Names& n = names_[&t];
    if (t.Count() < n.indexed)
        n = Names();
    // Resumes where it stopped: with 5 indexed and a count of 7, only positions 5 and 6 are added.
    for (; n.indexed < t.Count(); ++n.indexed)
        n.first.emplace(t.At(n.indexed)->Name(), n.indexed); // keeps the first of equal names
    return n;
}

int32_t TVarNameIndex::Find(const TVarTable& t, const char* name) {
    const Names& n = Indexed(t);
    const auto it = n.first.find(name ? name : "");
    return it == n.first.end() ? -1 : it->second;
}

int32_t TVarNameIndex::SlotVariable(const TNodeClass& c, int32_t slot) {
    Slots& s = slots_[&c];
    const int32_t count = c.variables.Count();
    if (s.indexed != count) {
        s = Slots();
        for (int32_t i = 0; i < count; ++i) {
            const TVarValued* v = c.variables.ValuedAt(i);
            // If X stands at 1 and 4, Find gives 1, so 4 is skipped; emplace keeps the lowest
            // position for a shared slot.
            if (v && v->TakesIndex() && v->name.Length() > 0 && Find(c.variables, v->name.c_str()) == i)
                s.first.emplace(v->index, i);
        }
        s.indexed = count;
    }
    const auto it = s.first.find(slot);
    return it == s.first.end() ? -1 : it->second;
}
