// Value makers: a QDL value of each kind in one short call, for tables of cases in the QDL and engine
// tests: S("abc"), NullS() (the null string), N(2.5), P(x, y), R(x1, y1, x2, y2), F(bits), I(index),
// Empty() (no value), and True() / False() as the machine's numbers 1 and 0.
//
// Contract: header-only, qdl level; each returns a fresh value.
#pragma once

#include <cstdint>

#include "core/TRect.h"
#include "core/TStr.h"
#include "core/TVector.h"
#include "qdl/TValue.h"

inline TValue S(const char* text) {
    return TValue(text);
}
inline TValue NullS() {
    return TValue(TStr());
}
inline TValue N(double x) {
    return TValue(x);
}
inline TValue P(int32_t x, int32_t y) {
    return TValue(TVector(x, y));
}
inline TValue R(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return TValue(TRect(x1, y1, x2, y2));
}
inline TValue F(uint32_t bits) {
    return TValue(TFlag(bits));
}
inline TValue I(int32_t index) {
    return TValue(TId(index));
}
inline TValue Empty() {
    return TValue();
}
inline TValue True() {
    return N(1.0);
}
inline TValue False() {
    return N(0.0);
}
