// TPDFTextLayouts: the laid-out texts of one PDF document, so that a text written again in the same
// format and width is drawn (or measured) without being laid out again. Layout asks for every text
// several times while it measures and places it (and once more for its recording), so the canvas keeps
// the texts it measures; a text it draws is drawn once and not kept.
//
// Contract:
// - Owned by the document's TPDFEmbeddedFont and cleared with its formats (SetDocument): a layout is
//   keyed by the format it was made with (the canvas's shared format or its aligned copy, which never
//   change while the document lasts), the layout width and the text's bytes.
// - A layout is what TDTText::LineLayout handed its canvas, line by line: each line's TDTLine and the
//   SelectFont, WriteChar and EndRun calls of that line in order, with every position relative to the
//   text's origin. Nothing else the layout depends on may vary between two uses of one key: the caller
//   stores and uses only unturned layouts of one format laid out with keepWords and no trace.
// - Positions are moved, never recomputed, so a layout is used or stored only where moving it is exact:
//   the origin within +-OriginLimit and every position and line top of the layout within +-2 x
//   OriginLimit of the origin it was made at (no sum can then reach the int range, where the layout
//   saturates). Texts longer than MaxTextBytes are not stored.
// - Recording (TDTCanvasPDF::RecordInto): Begin, then the calls of each line (Select, Char, End) and
//   EndLine after each line, then Commit (stores it unless it broke a limit) or nothing (the next Begin
//   drops what was recorded). The calls are written straight into the held storage: storing costs no
//   copy.
// - Bounded (a few hundred KB): at most MaxLayouts layouts, MaxLines lines and MaxEvents calls; Begin
//   clears the table first when a layout of its text might not fit. The repeats that matter come close
//   together (one text asked for by measuring, placing and recording), so a small table serves. Storage
//   is reused, so recording and finding allocate nothing once the table has been filled once.
// - Find's answer stays valid until the next Begin or Clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "canvas/text/TDTLine.h"

class TDTFormat;

class TPDFTextLayouts {
public:
    static constexpr int32_t OriginLimit = 1 << 29;
    static constexpr size_t MaxTextBytes = 1024;
    static constexpr size_t MaxLayouts = 512;
    static constexpr size_t MaxEvents = 16384;
    static constexpr size_t MaxLines = 4096;
    // The most one text can make (see Begin) fits an empty table.
    static_assert(4 * MaxTextBytes + 4 <= MaxEvents && MaxTextBytes + 1 <= MaxLines);

    enum TEventKind : uint8_t { SelectFontEvent, CharEvent, EndRunEvent };
    struct TEvent {
        int32_t dx = 0; // from the text's origin
        int32_t dy = 0;
        uint16_t c = 0;
        TEventKind kind = CharEvent;
    };
    struct TLine {
        TDTLine line; // as laid out; x and y are those of that layout
        uint32_t firstEvent = 0;
        uint32_t eventCount = 0;
    };
    struct TLayout {
        const TLine* lines = nullptr;
        size_t lineCount = 0;
        const TEvent* events = nullptr; // lines index into these
    };

    // True when a layout at this origin may be stored or used.
    static bool MovableOrigin(int x, int y) {
        return x >= -OriginLimit && x <= OriginLimit && y >= -OriginLimit && y <= OriginLimit;
    }

    // The layout of text (length bytes) in format and width; false when none is held.
    bool Find(const TDTFormat* format, int width, const char* text, size_t length, TLayout& found) const;

    // A layout in format of a text of length bytes at origin (x, y).
    void Begin(const TDTFormat* format, int x, int y, size_t length);
    // A replay selects the text's one format: any other is not recorded.
    void Select(const TDTFormat* format) {
        if (format == format_)
            Push(0, 0, 0, SelectFontEvent);
        else
            DropPending();
    }
    void Char(int x, int y, uint16_t c) {
        if (!movable_)
            return;
        const int64_t dx = int64_t(x) - originX_;
        const int64_t dy = int64_t(y) - originY_;
        if (dx <= -Reach || dx >= Reach || dy <= -Reach || dy >= Reach) {
            DropPending();
            return;
        }
        Push(static_cast<int32_t>(dx), static_cast<int32_t>(dy), c, CharEvent);
    }
    void End() { Push(0, 0, 0, EndRunEvent); }
    // The line just laid out, at top y (the y it was laid out at).
    void EndLine(const TDTLine& line, int y);
    // Stores the layout recorded since Begin as that of text in the format and width.
    void Commit(int width, const char* text, size_t length);

    void Clear();
    size_t LayoutCount() const { return entries_.size(); }
    size_t EventCount() const { return events_.size(); }

private:
    struct TEntry {
        const TDTFormat* format;
        int width;
        uint32_t textAt, textLength;
        uint32_t firstLine, lineCount;
        uint64_t hash;
    };

    static uint64_t Hash(const TDTFormat* format, int width, const char* text, size_t length);
    // Within +-Reach of the origin a position can be moved to any origin within +-OriginLimit.
    static constexpr int64_t Reach = 2 * int64_t(OriginLimit);

    void Push(int32_t dx, int32_t dy, uint16_t c, TEventKind kind) {
        if (!movable_)
            return;
        if (events_.size() - eventsAt_ >= eventLimit_) {
            DropPending();
            return;
        }
        events_.push_back(TEvent{dx, dy, c, kind});
    }
    void DropHeld();
    // Drops what was recorded since Begin.
    void DropPending();
    // The slot of the key in the table: its entry's number + 1, or 0 where it would go.
    size_t Slot(uint64_t hash, const TDTFormat* format, int width, const char* text, size_t length) const;

    // Held layouts.
    std::vector<TEntry> entries_;
    std::vector<uint32_t> table_; // open addressing, 2 x MaxLayouts slots of entry number + 1
    std::vector<char> texts_;
    std::vector<TLine> lines_;
    std::vector<TEvent> events_;
    // The layout being recorded, after the held ones in lines_ and events_.
    const TDTFormat* format_ = nullptr;
    int originX_ = 0;
    int originY_ = 0;
    bool movable_ = false;  // still recording, and every position so far can be moved
    size_t eventLimit_ = 0; // the most events and lines the text can make
    size_t lineLimit_ = 0;
    size_t linesAt_ = 0; // its first line and event
    size_t eventsAt_ = 0;
    uint32_t lineStart_ = 0; // the first event of the line being recorded
};
