// TDTText: a VovoDezi text, a sequence of character cells each pointing to a TDTFormat, and the line
// layout that measures and draws it one line at a time.
//
// Contract:
// - Built once (AddFormat, then AppendText/AppendCell), then laid out any number of times. Formats added
//   as owned are deleted by Clear and the destructor; the others belong to a cache that must outlive the
//   text. A format's position in the list is its format index; at most MaxFormats formats (0xFFFF marks
//   "no format" while drawing), AddFormat refuses more with -1 and the format stays the caller's.
// - Cells naming a format index that is not in the list are refused, so every cell can be laid out.
//   Characters are bytes (0..255); a larger code is refused. The cells are held as one byte each and the
//   formats as runs (a run per change of format), so a text costs about a byte per character, whatever
//   its length: CellAt puts a cell together from the two.
// - LineLayout(start, x, y, width, canvas, line, options) lays out the line that starts at cell `start`
//   within `width` (2147483647: no wrapping, left alignment) and fills `line`; with a null canvas it only
//   measures, otherwise it also draws through the canvas. A start outside the cells (-1, any negative, or
//   past the end) gives the reset line (next -1). A line that can take no cell at all (the first
//   character is wider than the width and keepWords is off) ends the text (next -1) instead of returning
//   its own start again, so no caller's loop can spin on it. Options may be null (all zero).
// - Pen positions are summed in 64 bits and saturated at the int range when stored.
#pragma once

#include "canvas/text/TDTLine.h"

#include <cstdint>
#include <vector>

class TDTCanvas;
class TDTFormat;

class TDTText {
public:
    static constexpr int MaxFormats = 0xFFFF; // indexes 0..0xFFFE
    static constexpr uint16_t NoFormat = 0xFFFF;

    static constexpr uint16_t SoftHyphen = 1;
    static constexpr uint16_t Tab = 9;
    static constexpr uint16_t LineEnd = 10;
    static constexpr uint16_t Space = 32;
    static bool IsBlank(uint16_t c) { return c == Space || c == Tab || c == SoftHyphen; }

    // One cell as CellAt gives it.
    struct Cell {
        uint16_t character = 0;
        uint16_t format = 0;
    };

    TDTText() = default;
    ~TDTText();
    TDTText(const TDTText&) = delete;
    TDTText& operator=(const TDTText&) = delete;

    // The new format's index, or -1 when the text already holds MaxFormats formats.
    int AddFormat(TDTFormat* format, bool owned);
    // One cell per byte (as an unsigned code) in that format; carriage returns are skipped. Nothing for an
    // index that is not in the format list.
    void AppendText(const char* text, int formatIndex);
    // One cell; false (nothing appended) for a carriage return, a code above 255 or an unknown format
    // index.
    bool AppendCell(uint16_t c, int formatIndex);
    void Clear();
    // As Clear, but the storage stays for the next text built in this object (a canvas lays out one text
    // after another in one scratch text).
    void Empty();

    int CellCount() const { return int(chars_.size()); }
    // i in 0..CellCount()-1.
    Cell CellAt(int i) const { return {chars_[size_t(i)], FormatAt(i)}; }
    int FormatCount() const { return int(formats_.size()); }
    TDTFormat* Format(int i) const { return formats_[size_t(i)].format; }

    void LineLayout(int start, int x, int y, int width, TDTCanvas* canvas, TDTLine* line,
                    const TDTLayoutOptions* options) const;

private:
    struct FormatEntry {
        TDTFormat* format = nullptr;
        bool owned = false;
    };
    // The cells from `start` up to the next run's start are in `format`.
    struct Run {
        int32_t start;
        uint16_t format;
    };
    class RunCursor;

    uint16_t FormatAt(int i) const;
    // Opens a run in format at the end unless the last run is in it already.
    void StartRun(uint16_t format);
    void Append(uint8_t c, uint16_t format);

    std::vector<FormatEntry> formats_;
    std::vector<uint8_t> chars_;
    std::vector<Run> runs_; // ascending starts, the first at 0; no two neighbours share a format
};
