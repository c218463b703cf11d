// TVector: a point of report geometry, in hundredths of a millimetre, with the undefined coordinate.
//
// Contract: BadValue (0x80000001) marks a coordinate as undefined; a point with one is "bad". Where a
// coordinate must be read as a plain number (comparison, equality, conversion to a QDL number) BadValue
// reads as -12345 (PlainCoord). Arithmetic on coordinates wraps through uint32, as the 32-bit program's
// did: values come from report code, and signed overflow would be undefined behaviour here. The QDL point
// operators use WrapAdd/WrapSub/WrapNeg for the same reason.
#pragma once

#include <cstdint>
#include <iosfwd>

class TSimpleIStream;
class TSimpleOStream;

constexpr int32_t BadValue = INT32_C(-2147483647); // 0x80000001
constexpr int32_t BadValuePlain = -12345;

constexpr int32_t PlainCoord(int32_t c) {
    return c == BadValue ? BadValuePlain : c;
}
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapNeg(int32_t a) {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}

struct TVector {
    int32_t x = BadValue;
    int32_t y = BadValue;

    constexpr TVector() = default;
    constexpr TVector(int32_t px, int32_t py) : x(px), y(py) {}

    constexpr bool IsValid() const { return x != BadValue && y != BadValue; }

    // Both coordinates read as plain numbers: two bad points are equal, and BadValue equals -12345.
    constexpr bool operator==(const TVector& o) const {
        return PlainCoord(x) == PlainCoord(o.x) && PlainCoord(y) == PlainCoord(o.y);
    }

    // Per coordinate: undefined when either side's is, else the (wrapping) sum.
    static constexpr TVector Add(const TVector& a, const TVector& b) {
        return TVector(a.x == BadValue || b.x == BadValue ? BadValue : WrapAdd(a.x, b.x),
                       a.y == BadValue || b.y == BadValue ? BadValue : WrapAdd(a.y, b.y));
    }
    // Negates defined coordinates only.
    constexpr TVector Negated() const {
        return TVector(x == BadValue ? BadValue : WrapNeg(x), y == BadValue ? BadValue : WrapNeg(y));
    }
    static constexpr TVector Sub(const TVector& a, const TVector& b) { return Add(a, b.Negated()); }

    constexpr TVector operator+(const TVector& o) const { return Add(*this, o); }
    constexpr TVector operator-(const TVector& o) const { return Sub(*this, o); }
    constexpr TVector operator-() const { return Negated(); }

    // Stream form: int32 x, int32 y, little-endian. 0 on success, -1 when the stream fails or ends early.
    int Save(TSimpleOStream& out) const;
    int Load(TSimpleIStream& in);
};

// "(" x "," y ")", an undefined coordinate as "*BAD*".
std::ostream& operator<<(std::ostream& out, const TVector& v);
// One coordinate as the point print writes it.
void PrintCoord(std::ostream& out, int32_t c);
