/*
 * Reads record fields through a byte budget and turns each failed field read into a
 * TExMalformedQdf that names the field. TBoundedIStream counts bytes down as they are delivered,
 * and the QdlRead functions build on the plain readers, which report failure by their result. List
 * counts are compared with the remaining budget before any item is read.
 */
#include "qdl/QdlStream.h"

#include <algorithm>
#include <climits>

#include "core/TMemoryStream.h"
#include "core/ThrowMessage.h"
#include "core/blockstream.h"
#include "qdl/TExQdl.h"

int TBoundedIStream::Read(void* buffer, int n) {
    if (n <= 0)
        return 0;
    // With 5 bytes remaining and n = 8, want is 5; a full inner read leaves remaining_ at 0 and
    // sets cutShort_, since 5 < 8.
    int want = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(n), remaining_));
    int got = want > 0 ? inner_.Read(buffer, want) : 0;
    // A negative result counts as nothing read; cast to unsigned it would wrap remaining_ around.
    if (got < 0)
        got = 0;
    remaining_ -= static_cast<uint64_t>(got);
    if (got < n)
        cutShort_ = true;
    return got;
}

int TBoundedIStream::Get() {
    if (remaining_ == 0) {
        cutShort_ = true;
        return -1;
    }
    int c = inner_.Get();
    if (c < 0) {
        cutShort_ = true;
        return -1;
    }
    --remaining_;
    return c;
}

int TBoundedIStream::Peek() {
    // Peeking uses no budget and never sets cutShort_, so looking for the end leaves Ok() alone.
    return remaining_ == 0 ? -1 : inner_.Peek();
}

uint64_t QdlSegmentLimit(TSimpleIStream& in) {
    // An already bounded stream passes on what it has left, so wrapping it again can't widen the
    // budget.
    if (auto* bounded = dynamic_cast<TBoundedIStream*>(&in))
        return bounded->Remaining();
    // BlockCount rounds down: the file's last block may be short and still hold a record.
    if (auto* bs = dynamic_cast<blockstream*>(&in))
        return (static_cast<uint64_t>(std::max<int32_t>(bs->BlockCount(), 0)) + 1) * blockstream::PayloadSize;
    if (auto* mem = dynamic_cast<TMemoryIStream*>(&in))
        return mem->Remaining();
    return TBoundedIStream::Unlimited;
}

uint64_t QdlBytesLeft(const TSimpleIStream& in) {
    // Only a bounded stream gives a figure here; a bare memory or block stream counts as
    // Unlimited.
    if (auto* bounded = dynamic_cast<const TBoundedIStream*>(&in))
        return bounded->Remaining();
    return TBoundedIStream::Unlimited;
}

void QdlMalformed(const char* message) {
    throw TExMalformedQdf(message);
}

namespace {

[[noreturn]] void CutShort(const char* what) {
    ThrowMessage<TExMalformedQdf>(what, " is cut short");
}

} // namespace

void QdlReadBytes(TSimpleIStream& in, void* buffer, int n, const char* what) {
    if (!ReadBytes(in, buffer, n))
        CutShort(what);
}

uint8_t QdlReadUInt8(TSimpleIStream& in, const char* what) {
    uint8_t v = 0;
    if (!ReadUInt8(in, v))
        CutShort(what);
    return v;
}

int32_t QdlReadInt32(TSimpleIStream& in, const char* what) {
    int32_t v = 0;
    if (!ReadInt32(in, v))
        CutShort(what);
    return v;
}

uint32_t QdlReadUInt32(TSimpleIStream& in, const char* what) {
    uint32_t v = 0;
    if (!ReadUInt32(in, v))
        CutShort(what);
    return v;
}

double QdlReadDouble(TSimpleIStream& in, const char* what) {
    double v = 0;
    if (!ReadDouble(in, v))
        CutShort(what);
    return v;
}

void QdlReadStr(TSimpleIStream& in, TStr& s, const char* what) {
    // Ok() is checked as well as the result, so a stream already marked as cut short fails here
    // too.
    if (s.Load(in) != 0 || !in.Ok())
        CutShort(what);
}

uint32_t QdlReadCount(TSimpleIStream& in, uint32_t minItemBytes, const char* what) {
    uint32_t n = QdlReadUInt32(in, what);
    uint64_t left = QdlBytesLeft(in);
    // The product is formed in 64 bits, so a huge count can't wrap past the check. For example, 10
    // items of 4 bytes need 40 and are refused when 30 are left.
    if (left != TBoundedIStream::Unlimited && static_cast<uint64_t>(n) * minItemBytes > left) {
        ThrowMessage<TExMalformedQdf>(what, " count ", n, " exceeds the record");
    }
    return n;
}

void QdlRangeError(const char* what, int64_t value, int64_t lo, int64_t hi) {
    ThrowMessage<TExMalformedQdf>(what, " ", value, " out of range [", lo, ", ", hi, ")");
}

void QdlLoadIntList(TSimpleIStream& in, std::vector<int32_t>& list, const char* what) {
    list.clear();
    const uint32_t n = QdlReadCount(in, 4, what);
    // If an item is missing, the exception leaves the items read so far in the list; the old
    // contents are already gone.
    for (uint32_t k = 0; k < n; ++k)
        list.push_back(QdlReadInt32(in, what));
}

int QdlSaveIntList(TSimpleOStream& out, const std::vector<int32_t>& list) {
    if (!WriteUInt32(out, static_cast<uint32_t>(list.size())))
        return -1;
    // A failed write returns -1 with the count and earlier items already written.
    for (int32_t v : list)
        if (!WriteInt32(out, v))
            return -1;
    return 0;
}
