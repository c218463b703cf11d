/*
 * Keeps a nullable text in one tagged word, whose low bit tells Free whether there is a heap copy
 * to delete. Save and Load go through a temporary TStr, which supplies the stored form.
 */
#include "canvas/TRecText.h"

#include <cstring>
#include <ostream>

#include "canvas/TRecArena.h"
#include "core/TStr.h"

void TRecText::Free() noexcept {
    if (bits_ != 0 && !(bits_ & kInArena))
        delete[] Text();
    bits_ = 0;
}

void TRecText::Assign(const char* text) {
    if (!text) {
        Free();
        return;
    }
    // The copy is made before Free, so text may be this field's own, and a failed allocation
    // leaves the old value in place.
    const size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    Free();
    bits_ = reinterpret_cast<uintptr_t>(copy);
}

void TRecText::Assign(const char* text, TRecArena& arena) {
    Share(arena.CopyText(text));
}

void TRecText::Share(const char* arenaText) {
    Free();
    if (arenaText)
        bits_ = reinterpret_cast<uintptr_t>(arenaText) | kInArena;
}

int TRecText::Save(TSimpleOStream& out) const {
    return TStr(Text()).Save(out);
}

int TRecText::Load(TSimpleIStream& in) {
    TStr text;
    const int result = text.Load(in);
    Assign(text.IsNull() ? nullptr : text.c_str());
    return result;
}

bool operator==(const TRecText& a, const char* b) {
    // The null text compares equal to "" here; only IsNull tells them apart.
    return std::strcmp(a.c_str(), b ? b : "") == 0;
}

std::ostream& operator<<(std::ostream& os, const TRecText& s) {
    return os << s.c_str();
}
