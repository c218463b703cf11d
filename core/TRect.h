// TRect: a rectangle of report geometry, p1 the top-left and p2 the bottom-right corner.
//
// Contract: a rectangle with any undefined coordinate is bad. Width/Height/Size keep undefined where their
// inputs have it; comparisons read undefined as -12345 (see TVector.h). All arithmetic wraps through uint32.
#pragma once

#include "core/TVector.h"

struct TRect {
    TVector p1; // x1, y1
    TVector p2; // x2, y2

    constexpr TRect() = default;
    constexpr TRect(const TVector& a, const TVector& b) : p1(a), p2(b) {}
    constexpr TRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) : p1(x1, y1), p2(x2, y2) {}

    constexpr bool IsValid() const { return p1.IsValid() && p2.IsValid(); }
    // Both corners compared as points (undefined reads as -12345).
    constexpr bool operator==(const TRect& o) const { return p1 == o.p1 && p2 == o.p2; }

    void Offset(const TVector& d) {
        p1 = TVector::Add(p1, d);
        p2 = TVector::Add(p2, d);
    }
    TRect& operator+=(const TVector& d) {
        Offset(d);
        return *this;
    }

    // x2 - x1 (y2 - y1), undefined when any of the four coordinates is.
    constexpr int32_t Width() const { return IsValid() ? WrapSub(p2.x, p1.x) : BadValue; }
    constexpr int32_t Height() const { return IsValid() ? WrapSub(p2.y, p1.y) : BadValue; }
    // p2 - p1 coordinate by coordinate, undefined kept.
    constexpr TVector Size() const { return TVector::Sub(p2, p1); }

    // other lies inside this rectangle, every coordinate read as a plain number.
    bool Contains(const TRect& other) const;
    // A bad rectangle becomes other; otherwise each side widens to other's where other's reaches further.
    void Union(const TRect& other);

    // Stream form: int32 x1, y1, x2, y2, little-endian. 0 on success, -1 on failure or a short read.
    int Save(TSimpleOStream& out) const;
    int Load(TSimpleIStream& in);
};

// "{" p1 "," p2 "}", for example {(0,0),(*BAD*,20)}.
std::ostream& operator<<(std::ostream& out, const TRect& r);
