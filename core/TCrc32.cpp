/*
 * Computes table-driven CRC-32 values through one helper that works on the raw register, while the
 * public functions supply the all-ones start and the final inversion.
 */
#include "core/TCrc32.h"

#include <array>
#include <cstring>

#include "platform/AsciiCase.h"

namespace {
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> t{};
    // Entry i is i after eight shift steps: 128 shifts down to 1 in seven, and the eighth gives
    // 0xEDB88320.
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> Table = MakeTable();

uint32_t Fold(uint32_t reg, const void* data, size_t len) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < len; ++i)
        reg = (reg >> 8) ^ Table[(reg ^ p[i]) & 0xFF];
    return reg;
}
} // namespace

uint32_t TCrc32::Update(const void* data, int len, bool reset) {
    if (reset)
        reg_ = 0xFFFFFFFFu;
    if (len > 0)
        reg_ = Fold(reg_, data, static_cast<size_t>(len));
    // Only the returned copy is inverted; reg_ stays raw so that the next piece continues
    // correctly.
    return ~reg_;
}

uint32_t TCrc32::Of(const void* data, size_t len) {
    return ~Fold(0xFFFFFFFFu, data, len);
}

uint32_t TCrc32::Of(const char* text) {
    // Null gives length 0, hence checksum 0, the same as "".
    return Of(text, text ? std::strlen(text) : 0);
}

uint32_t TCrc32::OfLower(const char* text) {
    uint32_t reg = 0xFFFFFFFFu;
    for (const char* p = text ? text : ""; *p; ++p) {
        const char lower = AsciiLower(*p);
        reg = Fold(reg, &lower, 1);
    }
    return ~reg;
}
