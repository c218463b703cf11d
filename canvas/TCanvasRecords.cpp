#include "canvas/TCanvasRecords.h"

#include <ostream>
#include <vector>

namespace {

// ---- stored form of the fields -----------------------------------------------------------------------

bool SaveField(TSimpleOStream& out, int v) {
    return WriteInt32(out, v);
}
bool SaveField(TSimpleOStream& out, double v) {
    return WriteDouble(out, v);
}
bool SaveField(TSimpleOStream& out, bool v) {
    return WriteUInt8(out, v ? 1 : 0);
}
bool SaveField(TSimpleOStream& out, const TRecText& v) {
    return v.Save(out) == 0;
}
bool SaveField(TSimpleOStream& out, const TVector& v) {
    return v.Save(out) == 0;
}
bool SaveField(TSimpleOStream& out, const TRect& v) {
    return v.Save(out) == 0;
}
bool SaveField(TSimpleOStream& out, const TTextHints& v) {
    if (!WriteInt32(out, v.Count()))
        return false;
    for (const TTextHint& h : v)
        if (!WriteInt32(out, h.x) || !WriteInt32(out, h.y) || !WriteInt32(out, h.ch))
            return false;
    return true;
}

bool LoadField(TSimpleIStream& in, int& v) {
    int32_t x = 0;
    if (!ReadInt32(in, x))
        return false;
    v = x;
    return true;
}
bool LoadField(TSimpleIStream& in, double& v) {
    return ReadDouble(in, v);
}
bool LoadField(TSimpleIStream& in, bool& v) {
    uint8_t b = 0;
    if (!ReadUInt8(in, b) || b > 1)
        return false;
    v = b == 1;
    return true;
}
bool LoadField(TSimpleIStream& in, TRecText& v) {
    return v.Load(in) == 0;
}
bool LoadField(TSimpleIStream& in, TVector& v) {
    return v.Load(in) == 0;
}
bool LoadField(TSimpleIStream& in, TRect& v) {
    return v.Load(in) == 0;
}
// Entries are read one at a time into a list that grows with what was really read, so a damaged count
// costs at most what the stream holds; the hints are then made in one piece (growing them by their step
// entry by entry would take time in the square of the count).
bool LoadField(TSimpleIStream& in, TTextHints& v) {
    v.Clear();
    int32_t count = 0;
    if (!ReadInt32(in, count) || count < 0)
        return false;
    std::vector<TTextHint> read;
    for (int32_t i = 0; i < count; ++i) {
        TTextHint h;
        if (!ReadInt32(in, h.x) || !ReadInt32(in, h.y) || !ReadInt32(in, h.ch))
            return false;
        read.push_back(h);
    }
    v.Reserve(count);
    for (const TTextHint& h : read)
        v.Push(h.x, h.y, h.ch);
    return true;
}

// The abstract root's entry itself: the kinds name it as their parent without entering each other.
const TRttisClass& RootEntry() {
    static TRttisClassImpl<TRec> entry("TRec", nullptr);
    return entry;
}

} // namespace

#define CANVAS_RECORD(Kind, Fields)                                                                          \
    const TRttisClass& TRec##Kind::Class() {                                                                 \
        static TRttisClassImpl<TRec##Kind> entry("TRec" #Kind, &RootEntry());                                \
        return entry;                                                                                        \
    }
#include "canvas/CanvasRecords.def"

// Whoever reads a record through the root may meet any kind, so the first use of the root enters them
// all at once (ids settle before any is read); the flag is set first because each kind's entry is made
// while it is still false.
const TRttisClass& TRec::Class() {
    static bool kindsEntered = false;
    if (!kindsEntered) {
        kindsEntered = true;
#define CANVAS_RECORD(Kind, Fields) TRec##Kind::Class();
#include "canvas/CanvasRecords.def"
    }
    return RootEntry();
}

// Save and Load walk the fields in record order; Fields expands to one statement per field.
// clang-format off
#define CANVAS_FIELD(Type, Name, Default) if (!SaveField(out, Name)) return -1;
#define CANVAS_RECORD(Kind, Fields)                                                                          \
    int TRec##Kind::Save(TSimpleOStream& out) const {                                                        \
        Fields                                                                                               \
        return out.Ok() ? 0 : -1;                                                                            \
    }
#include "canvas/CanvasRecords.def"

#define CANVAS_FIELD(Type, Name, Default) if (!LoadField(in, Name)) return -1;
#define CANVAS_RECORD(Kind, Fields)                                                                          \
    int TRec##Kind::Load(TSimpleIStream& in) {                                                               \
        Fields                                                                                               \
        return in.Ok() ? 0 : -1;                                                                             \
    }
#include "canvas/CanvasRecords.def"
// clang-format on

const char* TRecKindName(TRecKind kind) {
    static const char* const names[] = {
#define CANVAS_RECORD(Kind, Fields) "TRec" #Kind,
#include "canvas/CanvasRecords.def"
    };
    int i = static_cast<int>(kind);
    return i >= 0 && i < TRecKindCount ? names[i] : nullptr;
}

size_t TRecSize(TRecKind kind) {
    static constexpr size_t sizes[] = {
#define CANVAS_RECORD(Kind, Fields) sizeof(TRec##Kind),
#include "canvas/CanvasRecords.def"
    };
    int i = static_cast<int>(kind);
    return i >= 0 && i < TRecKindCount ? sizes[i] : 0;
}

TRec* NewCanvasRecord(TRecKind kind) {
    switch (kind) {
#define CANVAS_RECORD(Kind, Fields)                                                                          \
    case TRecKind::Kind:                                                                                     \
        return new TRec##Kind;
#include "canvas/CanvasRecords.def"
    }
    return nullptr;
}
