// TSimpleStream, TSimpleIStream, TSimpleOStream: the byte streams every Save and Load goes through,
// plus the little-endian field helpers of the persistence convention.
//
// Contract:
// - Get returns the next byte (0..255) or -1 at the end; Read returns how many bytes it stored, which is
//   fewer than asked at the end. A short count is the only sign of a record that ends early on the block
//   container, whose Ok() is always true: every Load must check counts, not only Ok().
// - Persistence: fields are written and read in record order; 16/32/64-bit numbers as little-endian
//   bytes. Save asks Ok() after a field or group and returns -1 when it is false; Load returns -1 when a
//   field cannot be read whole (the Read* helpers below report that as false).
// - The streams do not own what they read from or write to.
#pragma once

#include <cstdint>

class TSimpleStream {
public:
    virtual ~TSimpleStream() = default;
    // 0 means no error; no stream of this program reports one here.
    virtual int Error() const { return 0; }
};

class TSimpleIStream : public TSimpleStream {
public:
    // Default: Get until n bytes are stored or Get gives -1.
    virtual int Read(void* buffer, int n);
    virtual int Get() = 0;
    // The next byte without consuming it (a stream may not support it; see its own contract).
    virtual int Peek() = 0;
    virtual bool Ok() const { return Error() == 0; }
};

class TSimpleOStream : public TSimpleStream {
public:
    // Default: Put for each byte.
    virtual void Write(const void* buffer, int n);
    virtual void Put(uint8_t byte) = 0;
    virtual bool Ok() const { return Error() == 0; }
};

// Reading fields: true when the whole field was read (and the stream is Ok); the value is left
// unchanged otherwise, so a failed Load never works on half-read bytes.
bool ReadBytes(TSimpleIStream& in, void* buffer, int n);
bool ReadUInt8(TSimpleIStream& in, uint8_t& value);
bool ReadInt16(TSimpleIStream& in, int16_t& value);
bool ReadUInt16(TSimpleIStream& in, uint16_t& value);
bool ReadInt32(TSimpleIStream& in, int32_t& value);
bool ReadUInt32(TSimpleIStream& in, uint32_t& value);
bool ReadDouble(TSimpleIStream& in, double& value); // 8 bytes, IEEE 754, little-endian

// Writing fields: the stream's Ok() after the write.
bool WriteBytes(TSimpleOStream& out, const void* buffer, int n);
bool WriteUInt8(TSimpleOStream& out, uint8_t value);
bool WriteInt16(TSimpleOStream& out, int16_t value);
bool WriteUInt16(TSimpleOStream& out, uint16_t value);
bool WriteInt32(TSimpleOStream& out, int32_t value);
bool WriteUInt32(TSimpleOStream& out, uint32_t value);
bool WriteDouble(TSimpleOStream& out, double value);

// The same byte order on a buffer of at least 4 bytes, for fields that are read or patched in place
// (the block links of the container).
inline uint32_t LoadUInt32LE(const uint8_t* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
inline void StoreUInt32LE(uint8_t* b, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(value >> (8 * i));
}
