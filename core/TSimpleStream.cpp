/*
 * Moves numbers and raw bytes through a stream in little-endian order, whatever the byte order of
 * the machine. The typed helpers funnel into two templates, which assemble or split a 64-bit value
 * in a local byte array and pass it on in one Read or Write call. The default Read and Write then
 * work through the stream's Get and Put, one byte at a time.
 */
#include "core/TSimpleStream.h"

#include <cstring>
#include <type_traits>

int TSimpleIStream::Read(void* buffer, int n) {
    auto* p = static_cast<uint8_t*>(buffer);
    int count = 0;
    while (count < n) {
        const int c = Get();
        if (c < 0)
            break;
        p[count++] = static_cast<uint8_t>(c);
    }
    return count;
}

void TSimpleOStream::Write(const void* buffer, int n) {
    const auto* p = static_cast<const uint8_t*>(buffer);
    for (int i = 0; i < n; ++i)
        Put(p[i]);
}

namespace {
// value from its sizeof(T) little-endian bytes (a double bit for bit); false, value untouched, when they
// are not all there.
template <class T> bool ReadLE(TSimpleIStream& in, T& value) {
    constexpr int N = sizeof(T);
    uint8_t b[N];
    if (in.Read(b, N) != N || !in.Ok())
        return false;
    uint64_t v = 0;
    // Starts at the highest byte, which is stored last: the bytes 34 12 (hex) give 0x12, then
    // 0x1234.
    for (int i = N - 1; i >= 0; --i)
        v = (v << 8) | b[i];
    // Copies the bits; a cast would convert the integer's numeric value instead.
    if constexpr (std::is_floating_point_v<T>)
        std::memcpy(&value, &v, sizeof value);
    else
        value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(v));
    return true;
}

template <int N> bool WriteLE(TSimpleOStream& out, uint64_t value) {
    uint8_t b[N];
    // The lowest byte goes first, so 0x1234 with N = 2 is written as 34 12.
    for (int i = 0; i < N; ++i)
        b[i] = static_cast<uint8_t>(value >> (8 * i));
    out.Write(b, N);
    return out.Ok();
}
} // namespace

bool ReadBytes(TSimpleIStream& in, void* buffer, int n) {
    // A zero length succeeds on a stream that is Ok and a negative one fails, both without
    // touching the buffer.
    if (n <= 0)
        return n == 0 && in.Ok();
    return in.Read(buffer, n) == n && in.Ok();
}

bool ReadUInt8(TSimpleIStream& in, uint8_t& value) {
    return ReadLE(in, value);
}
bool ReadInt16(TSimpleIStream& in, int16_t& value) {
    return ReadLE(in, value);
}
bool ReadUInt16(TSimpleIStream& in, uint16_t& value) {
    return ReadLE(in, value);
}
bool ReadInt32(TSimpleIStream& in, int32_t& value) {
    return ReadLE(in, value);
}
bool ReadUInt32(TSimpleIStream& in, uint32_t& value) {
    return ReadLE(in, value);
}
bool ReadDouble(TSimpleIStream& in, double& value) {
    return ReadLE(in, value);
}

bool WriteBytes(TSimpleOStream& out, const void* buffer, int n) {
    // With nothing to write, the answer is still the stream's current state.
    if (n > 0)
        out.Write(buffer, n);
    return out.Ok();
}

bool WriteUInt8(TSimpleOStream& out, uint8_t value) {
    return WriteLE<1>(out, value);
}
bool WriteInt16(TSimpleOStream& out, int16_t value) {
    // The bit pattern is kept: -2 becomes 0xFFFE and goes out as FE FF.
    return WriteLE<2>(out, static_cast<uint16_t>(value));
}
bool WriteUInt16(TSimpleOStream& out, uint16_t value) {
    return WriteLE<2>(out, value);
}
bool WriteInt32(TSimpleOStream& out, int32_t value) {
    return WriteLE<4>(out, static_cast<uint32_t>(value));
}
bool WriteUInt32(TSimpleOStream& out, uint32_t value) {
    return WriteLE<4>(out, value);
}

bool WriteDouble(TSimpleOStream& out, double value) {
    // Takes the double's bits, since converting 1.5 to an integer would store 1.
    uint64_t v;
    std::memcpy(&v, &value, sizeof v);
    return WriteLE<8>(out, v);
}
