/*
 * Stores a flag word and an index through the stream helpers, turning their true or false into 0
 * or -1, and prints both as text.
 */
#include "core/TFlag.h"

#include <ostream>

#include "core/TSimpleStream.h"

int TFlag::Save(TSimpleOStream& out) const {
    return WriteUInt32(out, bits) ? 0 : -1;
}

int TFlag::Load(TSimpleIStream& in) {
    return ReadUInt32(in, bits) ? 0 : -1;
}

int TId::Save(TSimpleOStream& out) const {
    return WriteInt32(out, index) ? 0 : -1;
}

int TId::Load(TSimpleIStream& in) {
    return ReadInt32(in, index) ? 0 : -1;
}

std::ostream& operator<<(std::ostream& out, const TFlag& f) {
    char digits[33];
    int n = 0;
    uint32_t b = f.bits;
    // Collects the lowest bit first, so the digits are printed backwards: 6 gives 0, 1, 1 and
    // prints FLG:110. Testing after the body gives 0 its one digit.
    do {
        digits[n++] = static_cast<char>('0' + (b & 1u));
        b >>= 1;
    } while (b != 0);
    out << "FLG:";
    while (n > 0)
        out << digits[--n];
    return out;
}

std::ostream& operator<<(std::ostream& out, const TId& id) {
    out << "ID:";
    if (id.index < 0)
        return out << "BAD";
    return out << id.index;
}

void PrintIntOrNull(std::ostream& out, const int32_t* p) {
    if (p)
        out << *p;
    else
        out << "(NULL)";
}
