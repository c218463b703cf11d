#include "core/TRect.h"

#include <ostream>

#include "core/TSimpleStream.h"

bool TRect::Contains(const TRect& o) const {
    return PlainCoord(o.p1.x) >= PlainCoord(p1.x) && PlainCoord(o.p1.y) >= PlainCoord(p1.y) &&
           PlainCoord(o.p2.x) <= PlainCoord(p2.x) && PlainCoord(o.p2.y) <= PlainCoord(p2.y);
}

void TRect::Union(const TRect& o) {
    if (!IsValid()) {
        *this = o;
        return;
    }
    // This rectangle is defined here, so only other's coordinates need the plain reading; what is taken
    // over is other's stored coordinate, undefined included.
    if (PlainCoord(o.p1.x) < p1.x)
        p1.x = o.p1.x;
    if (PlainCoord(o.p1.y) < p1.y)
        p1.y = o.p1.y;
    if (PlainCoord(o.p2.x) > p2.x)
        p2.x = o.p2.x;
    if (PlainCoord(o.p2.y) > p2.y)
        p2.y = o.p2.y;
}

int TRect::Save(TSimpleOStream& out) const {
    return p1.Save(out) == 0 && p2.Save(out) == 0 ? 0 : -1;
}

int TRect::Load(TSimpleIStream& in) {
    TVector a, b;
    if (a.Load(in) != 0 || b.Load(in) != 0)
        return -1;
    p1 = a;
    p2 = b;
    return 0;
}

std::ostream& operator<<(std::ostream& out, const TRect& r) {
    return out << '{' << r.p1 << ',' << r.p2 << '}';
}
