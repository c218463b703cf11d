// TPDFEmbeddedFont: the PDF fonts of one document by face and PDF style, and the VovoDezi formats
// measured with them.
//
// Contract:
// - One per TPDFPrinter; SetDocument (from TPDFPrinter::Create) binds the document and drops every entry
//   and format: both belong to the document's fonts.
// - PDF styles: 0 regular, 1 bold, 2 italic, 3 bold italic; callers convert the canvas style word with
//   PDFStyleFromCanvasStyle. Resolve gives the font of a face and style, made on first use and kept
//   under the lower-cased key "face:style": an installed TrueType face (the system font table), its
//   base-14 alternative when the face is not to be embedded (FontsToEmbed under any of its names: a
//   text of RTF names a face by its file's family, "Liberation Sans" for Arial), or the Helvetica of the
//   style. A style that is not installed takes the first installed one of 0, 1, 2, 3. Each fallback
//   writes one warning per key to the messages stream (may be null) and never fails the run: a font file
//   libharu refuses gives Helvetica and the document's error state is reset. Each font file is loaded
//   once per document (keys resolving to one file share its entry).
// - GetDTFormat gives the shared format of a face, height and style (owned here; callers clone before
//   changing it). Formats are keyed by the CRC-32 of the LOGFONT with the height, so the first request
//   decides the underline bit and the no-kerning flag for all later ones.
// - Both tables are sorted and searched by binary search, behind a few remembered answers that skip the
//   search (and the CRC); libharu calls go through the trace layer.
#pragma once

#include <hpdf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "app/pdf/TPDFTextLayouts.h"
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
    // The face's other names (its file's family, the Windows core face that family stands in for): the
    // face is embedded when the report asked for it under any of them.
    std::vector<TStr> OtherNames;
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

    // The copy of a shared format (from GetDTFormat) with the alignment set and, when asked, the underline
    // flag added: the canvas lays most texts out in such a copy. Made on first use and kept until
    // SetDocument; callers only read it. `shared` itself when nothing differs.
    TPDFDTFormat* FormatVariant(TPDFDTFormat* shared, int alignment, bool underline);

    // The texts laid out in this document's formats; cleared with them.
    TPDFTextLayouts& Layouts() { return layouts_; }

    int EntryCount() const { return static_cast<int>(entries_.size()); }
    // Changes with every SetDocument: what was had from the tables before is gone.
    uint64_t Generation() const { return generation_; }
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
    // Resolve without the remembered answers.
    TPDFEmbeddedFontEntry Lookup(const char* face, int pdfStyle, std::ostream* messages);
    void Remember(const char* face, int height, int pdfStyle, TPDFDTFormat* format);

    std::vector<TKeyedEntry> entries_;  // sorted by key, byte-wise
    std::vector<TKeyedFormat> formats_; // sorted by key
    // The recent answers, asked again for nearly every text of a page (a page of a table alternates
    // between a few faces): an entry or format once stored never changes until SetDocument clears the
    // tables and these. The face is compared as given, so a face spelled in another case takes the full
    // lookup, which lower-cases.
    static constexpr int RecentCount = 8;
    struct TRecentEntry {
        TStr face;
        int pdfStyle = -1; // -1: slot unused
        TPDFEmbeddedFontEntry entry;
    } recentEntries_[RecentCount];
    int nextEntrySlot_ = 0;
    struct TRecentFormat {
        TStr face;
        int height = 0;
        int pdfStyle = -1; // -1: slot unused
        TPDFDTFormat* format = nullptr;
    } recentFormats_[RecentCount];
    int nextFormatSlot_ = 0;
    // The aligned and underlined copies of the shared formats (see FormatVariant).
    struct TVariant {
        const TPDFDTFormat* shared;
        int alignment;
        bool underline;
        std::unique_ptr<TPDFDTFormat> format;
    };
    std::vector<TVariant> variants_;
    size_t lastVariant_ = 0; // the variant asked for last; variants_.size(): none
    TPDFTextLayouts layouts_;
    HPDF_Doc document_ = nullptr;
    uint64_t generation_ = 0;
    TPDFFaceFinder finder_ = FindSystemFace;
};
