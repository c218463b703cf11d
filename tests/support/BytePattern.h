// BytePattern: n bytes that change from one to the next (seed, seed + step, seed + 2 step, ... modulo
// 256), so that a byte read from the wrong place or a shifted copy shows in a comparison.
//
// Contract: header-only; the same arguments always give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> BytePattern(size_t n, uint8_t seed = 0, uint8_t step = 7) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(seed + i * step);
    return v;
}
