// TPDFEmbeddedFont: the PDF fonts of one document by face and PDF style, and the VovoDezi formats
// measured with them.
//
// Contract:
// - One per TPDFPrinter; SetDocument (from TPDFPrinter::Create) binds the document and drops every entry
//   and format: both belong to the document's fonts.
// - PDF styles: 0 regular, 1 bold, 2 italic, 3 bold italic; callers convert the canvas style word with
//   PDFStyleFromCanvasStyle. Resolve gives the font of a face and style, made on first use and kept
//   under the lower-cased key "face:style": an installed TrueType face (the system font table), its
//   base-14 alternative when the face is not to be embedded (FontsToEmbed), or the Helvetica of the
//   style. A style that is not installed takes the first installed one of 0, 1, 2, 3. Each fallback
//   writes one warning per key to the messages stream (may be null) and never fails the run: a font file
//   libharu refuses gives Helvetica and the document's error state is reset. Each font file is loaded
//   once per document (keys resolving to one file share its entry).
// - GetDTFormat gives the shared format of a face, height and style (owned here; callers clone before
//   changing it). Formats are keyed by the CRC-32 of the LOGFONT with the height, so the first request
//   decides the underline bit and the no-kerning flag for all later ones.
// - Both tables are sorted and searched by binary search; libharu calls go through the trace layer.
#pragma once

#include <hpdf.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "core/TStr.h"
#include "platform/WinGdi.h"

class TFontCache;
class TPDFDTFormat;

struct TPDFEmbeddedFontEntry {
    uint32_t NameCRC32 = 0; // CRC-32 of the lower-cased full path of the font file; 0 for base-14
    HPDF_Font Font = nullptr;
    LOGFONTA LogFont = {};
    double WinPositiveRatio = 0.894632;         // em height per cell height
    double WinDescentOnAscentRatio = 0.2345679; // descent share of the cell

    // A line end, the four fields one per line, then "LOGFONT:" and the LOGFONT dump.
    void Print(std::ostream& out) const;
};

// (bold 2 -> 1) + (italic 1 -> 2).
int PDFStyleFromCanvasStyle(int canvasStyle);

// What the installed-font table knows of one face in one PDF style.
struct TPDFInstalledFace {
    TStr FullPath;           // the font file
    TStr PDFAlternativeFont; // base-14 stand-in, empty when none
    LOGFONTA LogFont = {};
    double WinPositiveRatio = 0.894632;
    double WinDescentOnAscentRatio = 0.2345679;
};

// Looks a face up in one PDF style; false when it is not installed in that style.
using TPDFFaceFinder =
    std::function<bool(const char* face, int pdfStyle, std::ostream* messages, TPDFInstalledFace& found)>;
// The installed-font table's answer (the system's TrueType faces).
bool FindSystemFace(const char* face, int pdfStyle, std::ostream* messages, TPDFInstalledFace& found);

class TPDFEmbeddedFont {
public:
    TPDFEmbeddedFont();
    ~TPDFEmbeddedFont();
    TPDFEmbeddedFont(const TPDFEmbeddedFont&) = delete;
    TPDFEmbeddedFont& operator=(const TPDFEmbeddedFont&) = delete;

    void SetDocument(HPDF_Doc document);
    // Where faces are looked up: FindSystemFace unless replaced (tests give their own files).
    void SetFaceFinder(TPDFFaceFinder finder) { finder_ = std::move(finder); }
    TPDFEmbeddedFontEntry Resolve(const char* face, int pdfStyle, std::ostream* messages);
    // The GDI font behind the format comes from fontCache (may be null: none) when the face is installed.
    TPDFDTFormat* GetDTFormat(TFontCache* fontCache, HDC dc, const char* face, int height, int canvasStyle,
                              std::ostream* messages, bool noKerning);

    int EntryCount() const { return static_cast<int>(entries_.size()); }
    int FormatCount() const { return static_cast<int>(formats_.size()); }

private:
    struct TKeyedEntry {
        TStr key;
        TPDFEmbeddedFontEntry entry;
    };
    struct TKeyedFormat {
        uint32_t key;
        std::unique_ptr<TPDFDTFormat> format;
    };

    void Store(const TStr& key, const TPDFEmbeddedFontEntry& entry);

    std::vector<TKeyedEntry> entries_;  // sorted by key, byte-wise
    std::vector<TKeyedFormat> formats_; // sorted by key
    // The last answers, asked again for nearly every text of a page: an entry or format once stored never
    // changes until SetDocument clears the tables (and these).
    struct TLastEntry {
        bool valid = false;
        TStr face;
        int pdfStyle = 0;
        TPDFEmbeddedFontEntry entry;
    } lastEntry_;
    struct TLastFormat {
        TPDFDTFormat* format = nullptr;
        TStr face;
        int height = 0;
        int pdfStyle = 0;
    } lastFormat_;
    HPDF_Doc document_ = nullptr;
    TPDFFaceFinder finder_ = FindSystemFace;
};
