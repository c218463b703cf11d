// TRec and the record classes of a recorded page (TCanvasRec).
//
// Each record repeats one TCanvas operation: Play calls it on the canvas given, Print writes its dump
// text without a newline. Records hold copies of their texts (TRecText) and hints (TTextHints), either
// their own or in the memory of the page that recorded them. A record made by NewCanvasRecord or the
// class registry is owned by its caller (deleted through the virtual destructor); a recorder builds its
// records in its own memory and destroys them itself.
//
// The classes, TRecKind, the kind names, the factory and the class-registry entries are all generated
// from canvas/CanvasRecords.def; nothing else lists record kinds. Records are registered classes
// (RegisterCanvasClasses) with a stored form: their fields in record order, little-endian, texts in the
// TStr form, doubles as 8 IEEE bytes, bools as one byte 0 or 1, hints as an int32 count followed by
// {int32 x, int32 y, int32 ch} per entry.
#pragma once

#include "canvas/TRecText.h"
#include "core/TRect.h"
#include "core/TRttisClass.h"
#include "core/TStr.h"
#include "core/TTextHints.h"

#include <cstddef>
#include <iosfwd>

class TCanvas;

enum class TRecKind : int {
#define CANVAS_RECORD(Kind, Fields) Kind,
#include "canvas/CanvasRecords.def"
};

constexpr int TRecKindCount = 0
#define CANVAS_RECORD(Kind, Fields) +1
#include "canvas/CanvasRecords.def"
    ;

class TRec : public TRttisObject {
public:
    TRec() = default;
    ~TRec() override = default;
    TRec(const TRec&) = delete;
    TRec& operator=(const TRec&) = delete;

    virtual void Play(TCanvas* c) = 0;
    virtual void Print(std::ostream& o) const = 0;
    virtual TRecKind Kind() const = 0;
    // The stored form: 0 on success, -1 when the stream fails or a field cannot be read whole or is
    // out of range.
    virtual int Save(TSimpleOStream& out) const = 0;
    virtual int Load(TSimpleIStream& in) = 0;

    // The registry entry of the abstract root.
    static const TRttisClass& Class();
};

// Fields expands to member declarations: keep the layout by hand.
// clang-format off
#define CANVAS_FIELD(Type, Name, Default) Type Name{Default};
#define CANVAS_RECORD(Kind_, Fields)                                                                         \
    class TRec##Kind_ final : public TRec {                                                                  \
    public:                                                                                                  \
        Fields                                                                                               \
        void Play(TCanvas* c) override;                                                                      \
        void Print(std::ostream& o) const override;                                                          \
        TRecKind Kind() const override { return TRecKind::Kind_; }                                           \
        int Save(TSimpleOStream& out) const override;                                                        \
        int Load(TSimpleIStream& in) override;                                                               \
        const TRttisClass& GetRttisClass() const override { return Class(); }                                \
        static const TRttisClass& Class();                                                                   \
    };
#include "canvas/CanvasRecords.def"
// clang-format on

// "TRecWriteText" and so on; null outside the kinds.
const char* TRecKindName(TRecKind kind);
// sizeof the record class of the kind; 0 outside the kinds.
size_t TRecSize(TRecKind kind);
// A new record of the kind with its fields at their defaults (the caller owns it); null outside the kinds.
TRec* NewCanvasRecord(TRecKind kind);
