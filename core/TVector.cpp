/*
 * Prints points as text and moves them through binary streams, x before y both ways.
 */
#include "core/TVector.h"

#include <ostream>

#include "core/TSimpleStream.h"

void PrintCoord(std::ostream& out, int32_t c) {
    if (c == BadValue)
        out << "*BAD*";
    else
        out << c;
}

std::ostream& operator<<(std::ostream& out, const TVector& v) {
    out << '(';
    PrintCoord(out, v.x);
    out << ',';
    PrintCoord(out, v.y);
    return out << ')';
}

int TVector::Save(TSimpleOStream& out) const {
    return WriteInt32(out, x) && WriteInt32(out, y) ? 0 : -1;
}

int TVector::Load(TSimpleIStream& in) {
    int32_t px, py;
    if (!ReadInt32(in, px) || !ReadInt32(in, py))
        return -1;
    // Assigned only after both reads succeed, so a stream that ends early leaves the point
    // unchanged.
    x = px;
    y = py;
    return 0;
}
