// The Numeric arithmetic of the QDL operators, shared by their Execute and by the machine's fast path so
// that both give the same bits for every pair of operands.
//
// Contract: IEEE double arithmetic of l op r; when an operand is a NaN, the result is the left operand's
// NaN if it is one, else the right operand's, made quiet (the quiet bit set, sign and payload kept). That
// is what SSE arithmetic gives for "l op r", written out because a compiler may evaluate l + r and l * r
// as r + l and r * l, and the hardware then hands back the other NaN: the general code and the fast path
// disagreed on the sign of NaN + NaN. A NaN made from numbers (0 / 0, inf - inf) is the hardware's own.
#pragma once

#include <cstdint>
#include <cstring>

namespace qdlarith {

[[gnu::always_inline]] inline bool IsNaN(double x) {
    return x != x;
}

[[gnu::always_inline]] inline double Quiet(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits |= uint64_t(1) << 51;
    std::memcpy(&x, &bits, sizeof bits);
    return x;
}

// x is l op r and a NaN.
[[gnu::cold]] inline double NaNResult(double l, double r, double x) {
    if (IsNaN(l))
        return Quiet(l);
    if (IsNaN(r))
        return Quiet(r);
    return x;
}

[[gnu::always_inline]] inline double Checked(double l, double r, double x) {
    return __builtin_expect(IsNaN(x), 0) ? NaNResult(l, r, x) : x;
}

} // namespace qdlarith

#if defined(__x86_64__) && defined(__SSE2__)
// SSE's own rule, with l as the first source: one instruction each, no test. A compiler never swaps the
// operands of - and /; those of + and * are pinned.
[[gnu::always_inline]] inline double QdlAdd(double l, double r) {
    __asm__("addsd %1, %0" : "+x"(l) : "x"(r));
    return l;
}
[[gnu::always_inline]] inline double QdlMul(double l, double r) {
    __asm__("mulsd %1, %0" : "+x"(l) : "x"(r));
    return l;
}
[[gnu::always_inline]] inline double QdlSub(double l, double r) {
    return l - r;
}
[[gnu::always_inline]] inline double QdlDiv(double l, double r) {
    return l / r;
}
#else
[[gnu::always_inline]] inline double QdlAdd(double l, double r) {
    return qdlarith::Checked(l, r, l + r);
}
[[gnu::always_inline]] inline double QdlMul(double l, double r) {
    return qdlarith::Checked(l, r, l * r);
}
[[gnu::always_inline]] inline double QdlSub(double l, double r) {
    return qdlarith::Checked(l, r, l - r);
}
[[gnu::always_inline]] inline double QdlDiv(double l, double r) {
    return qdlarith::Checked(l, r, l / r);
}
#endif
