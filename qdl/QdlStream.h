// Reading QDL records safely: a byte budget over any input stream, and field readers that throw.
//
// Contract:
// - TBoundedIStream hands on at most `limit` bytes of the stream it wraps (not owned) and remembers a
//   short read: from then on Ok() is false, so TStr::Load and every later check see the record as cut
//   short even on the block container, whose own Ok() is always true. The entry points that read a
//   whole report structure (TNodeClassTable::Load, the TNode reader) wrap their stream in one, with a
//   limit taken from the file's size, so a damaged block chain or a huge count can never make them read
//   more bytes than the file holds.
// - QdlRead* read one little-endian field and throw TExMalformedQdf("<what> is cut short") when it
//   cannot be read whole. QdlReadCount also rejects a count that needs more bytes than the stream can
//   still deliver (known only on a TBoundedIStream): lists are then filled as they are read, never
//   reserved from a stored count.
// - Writers are those of core/TSimpleStream.h (bool: the stream's Ok after the write).
#pragma once

#include <cstdint>
#include <vector>

#include "core/TSimpleStream.h"
#include "core/TStr.h"

class TBoundedIStream : public TSimpleIStream {
public:
    static constexpr uint64_t Unlimited = UINT64_MAX;

    TBoundedIStream(TSimpleIStream& inner, uint64_t limit) : inner_(inner), remaining_(limit) {}

    int Read(void* buffer, int n) override;
    int Get() override;
    int Peek() override;
    bool Ok() const override { return !cutShort_ && inner_.Ok(); }

    uint64_t Remaining() const { return remaining_; }
    bool CutShort() const { return cutShort_; }

private:
    TSimpleIStream& inner_;
    uint64_t remaining_;
    bool cutShort_ = false;
};

// The byte limit for reading one record structure from in: a segment of a block container holds at most
// the payload of the whole file; a memory stream what it has left; other streams are Unlimited.
uint64_t QdlSegmentLimit(TSimpleIStream& in);
// How many bytes `in` can still deliver at most (Unlimited when unknown).
uint64_t QdlBytesLeft(const TSimpleIStream& in);

void QdlReadBytes(TSimpleIStream& in, void* buffer, int n, const char* what);
uint8_t QdlReadUInt8(TSimpleIStream& in, const char* what);
int32_t QdlReadInt32(TSimpleIStream& in, const char* what);
uint32_t QdlReadUInt32(TSimpleIStream& in, const char* what);
double QdlReadDouble(TSimpleIStream& in, const char* what);
// A TStr in its stream form.
void QdlReadStr(TSimpleIStream& in, TStr& s, const char* what);
// A u32 list count whose items take at least minItemBytes bytes each; throws
// TExMalformedQdf("<what> count N exceeds the record") when they cannot all be there.
uint32_t QdlReadCount(TSimpleIStream& in, uint32_t minItemBytes, const char* what);

// Throws TExMalformedQdf with the text built from the parts: "<what> <value> out of range [lo, hi)".
[[noreturn]] void QdlRangeError(const char* what, int64_t value, int64_t lo, int64_t hi);
// Checks lo <= value < hi, else QdlRangeError.
inline void QdlCheckRange(const char* what, int64_t value, int64_t lo, int64_t hi) {
    if (value < lo || value >= hi)
        QdlRangeError(what, value, lo, hi);
}
[[noreturn]] void QdlMalformed(const char* message);

// A u32 count followed by that many int32 (the plain integer lists of the class model).
void QdlLoadIntList(TSimpleIStream& in, std::vector<int32_t>& list, const char* what);
int QdlSaveIntList(TSimpleOStream& out, const std::vector<int32_t>& list);
