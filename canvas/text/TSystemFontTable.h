// TSystemFontTable: the process-wide table of installed TrueType fonts, and TSystemFontEntry, one font
// file with its family, style and (once found) its TrueType metrics.
//
// Contract:
// - One table per process (TSystemFontTable::Instance), built by the first Load from the registry's
//   list of fonts, which fontconfig answers (platform/InstalledFontsKey.h; a test may mount its own list
//   first), and never rebuilt: fonts installed later are not seen. Each TrueType file's family and style
//   are read by ReadTrueTypeNames (canvas/text/TrueTypeNames.h); a file that cannot be opened is left out,
//   and so is a damaged one, whose error goes to the messages stream ("Error reading font file <path>:
//   <what>").
// - Load returns true when every registry call succeeded; its failures are written to messages (when not
//   null) as "<the call>: <the error's text>". Callers call Load before Find.
// - Find searches the entries (sorted by family without regard to ASCII case, then by style) for a family
//   and style; on a hit the entry's metrics are loaded through FreeType the first time. An entry whose
//   file FreeType cannot open, whose units per em are 0, whose height is below a tenth of the em or
//   whose ratios would divide by zero or be negative is not found (null), then and on every later Find,
//   so no caller divides by zero, takes zero widths or sizes text absurdly.
// - PDFAlternativeFont is the base-14 font of the family (Times, Helvetica, Courier and the Windows core
//   faces named after them), or of the Windows core face whose metric-compatible family this is
//   (platform/GdiFontFace.h: "liberation sans" stands in for "arial"): on this system those files are
//   the core faces, so they print as the core faces do. WindowsCoreFace gives that core face.
// - Entries are owned by the table and live until the process ends; callers read their fields.
// - ResetForTests empties the table so the next Load builds it again (tests only).
// - One thread; the table and the FreeType library are used without locking.
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "core/TStr.h"
#include "platform/WinGdi.h"

class TSystemFontEntry {
public:
    static constexpr int FirstCode = 32;
    static constexpr int CodeCount = 224; // codes 32..255

    TSystemFontEntry(const char* family, const char* fullPath, int style);

    // Loads the TrueType metrics once; false when the face cannot be used (then never loaded).
    bool LoadMetrics();
    bool Unusable() const { return unusable_; }

    TStr FamilyName;
    TStr FullPath;
    TStr PDFAlternativeFont;
    int Style;
    int UnitsPerEm;
    int Ascender;
    int Descender;
    int LineGap;
    int Height;
    int MaxAdvance;
    int Advances[CodeCount];
    double WinPositiveRatio;
    double WinDescentOnAscentRatio;
    LOGFONTA LogFont;

private:
    bool unusable_ = false;
};

// The Windows core face ("arial", "times new roman", "courier new") that a family stands in for here,
// compared without regard to ASCII case; null for any other family.
const char* WindowsCoreFace(const char* family);

class TSystemFontTable {
public:
    static TSystemFontTable& Instance();

    bool Load(std::ostream* messages);
    TSystemFontEntry* Find(const char* family, int style);
    int Count() const { return int(entries_.size()); }
    const TSystemFontEntry& Entry(int i) const { return *entries_[size_t(i)]; }

    void ResetForTests();

private:
    bool built_ = false;
    std::vector<std::unique_ptr<TSystemFontEntry>> entries_;
};
