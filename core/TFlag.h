// TFlag (a 32-bit flag word) and TId (an index, negative meaning none), with their printed forms.
//
// Contract: plain values, copied freely. Stream forms are one little-endian 32-bit number each.
#pragma once

#include <cstdint>
#include <iosfwd>

class TSimpleIStream;
class TSimpleOStream;

struct TFlag {
    uint32_t bits = 0;

    constexpr TFlag() = default;
    constexpr explicit TFlag(uint32_t b) : bits(b) {}

    void Set(uint32_t mask) { bits |= mask; }
    void Reset(uint32_t mask) { bits &= ~mask; }
    // Every bit of mask is set (an empty mask is always there).
    constexpr bool Query(uint32_t mask) const { return (bits & mask) == mask; }
    constexpr bool operator==(const TFlag& o) const { return bits == o.bits; }

    int Save(TSimpleOStream& out) const;
    int Load(TSimpleIStream& in);
};

struct TId {
    int32_t index = -1;

    constexpr TId() = default;
    constexpr explicit TId(int32_t i) : index(i) {}

    constexpr bool IsValid() const { return index >= 0; }
    constexpr bool operator==(const TId& o) const { return index == o.index; }

    int Save(TSimpleOStream& out) const;
    int Load(TSimpleIStream& in);
};

// "FLG:" and the word in binary without leading zeros ("FLG:0" for 0).
std::ostream& operator<<(std::ostream& out, const TFlag& f);
// "ID:" and the index, or "ID:BAD" when it is negative.
std::ostream& operator<<(std::ostream& out, const TId& id);
// The integer p points to, or "(NULL)" (placement traces).
void PrintIntOrNull(std::ostream& out, const int32_t* p);
