#include "app/pdf/TPDFEmbeddedFont.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "app/pdf/PDFTrace.h"
#include "app/pdf/TPDFDTFormat.h"
#include "app/pdf/TPDFException.h"
#include "core/GdiDumps.h"
#include "core/TCrc32.h"
#include "core/TraceState.h"

namespace {

const char* const FallbackNames[4] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                      "Helvetica-BoldOblique"};

bool KeyLess(const TStr& a, const TStr& b) {
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

} // namespace

void TPDFEmbeddedFontEntry::Print(std::ostream& out) const {
    out << "\n"
        << "NameCRC32................:" << NameCRC32 << "\n"
        << "Font.....................:" << static_cast<const void*>(Font) << "\n"
        << "WinPositiveRatio.........:" << WinPositiveRatio << "\n"
        << "WinDescentOnAscentRatio..:" << WinDescentOnAscentRatio << "\n"
        << "LOGFONT:";
    DumpLogFont(out, LogFont);
}

int PDFStyleFromCanvasStyle(int canvasStyle) {
    return ((canvasStyle & 2) ? 1 : 0) + ((canvasStyle & 1) ? 2 : 0);
}

TPDFEmbeddedFont::TPDFEmbeddedFont() = default;
TPDFEmbeddedFont::~TPDFEmbeddedFont() = default;

void TPDFEmbeddedFont::SetDocument(HPDF_Doc document) {
    document_ = document;
    entries_.clear();
    formats_.clear();
}

TPDFEmbeddedFontEntry TPDFEmbeddedFont::Resolve(const char* face, int pdfStyle, std::ostream* messages) {
    face = face ? face : "";
    pdfStyle &= 3;
    TStr key;
    key.Stream() << face << ":" << pdfStyle;
    key.ToLower();
    auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const TKeyedEntry& e, const TStr& k) { return KeyLess(e.key, k); });
    if (at != entries_.end() && at->key == key)
        return at->entry;

    const char* fontName = FallbackNames[pdfStyle];
    TPDFEmbeddedFontEntry entry;
    // No installed TrueType face is known to this table: every face gets the Helvetica of its style.
    if (messages)
        *messages << "Warning: can't load user font '" << face << "': not TrueType, replaced with default ("
                  << fontName << ")" << std::endl;

    entry.Font = TraceHPDF_GetFont(document_, fontName, "CP1252");
    if (pdfStyle & 1)
        entry.LogFont.lfWeight = 700;
    if (pdfStyle & 2)
        entry.LogFont.lfItalic = 1;
    at = std::lower_bound(entries_.begin(), entries_.end(), key,
                          [](const TKeyedEntry& e, const TStr& k) { return KeyLess(e.key, k); });
    entries_.insert(at, TKeyedEntry{key, entry});
    if (std::ostream* log = PdfLog) {
        *log << "CREATED A NEW EMBEDDED FONT - TPDFEmbeddedFont::Resolve (UserFontName=[" << face
             << "], PDFStyle=" << pdfStyle << ")"
             << " PDF_Font=" << static_cast<const void*>(entry.Font) << " PDFFontName=[" << fontName << "]"
             << "RETURNED TPDFEmbeddedFontEntry:";
        entry.Print(*log);
        *log << "\n------------------" << std::endl;
    }
    return entry;
}

TPDFDTFormat* TPDFEmbeddedFont::GetDTFormat(HDC dc, const char* face, int height, int canvasStyle,
                                            std::ostream* messages, bool noKerning) {
    face = face ? face : "";
    const TPDFEmbeddedFontEntry entry = Resolve(face, PDFStyleFromCanvasStyle(canvasStyle), messages);
    LOGFONTA logFont = entry.LogFont;
    logFont.lfHeight = -height;
    const uint32_t key = TCrc32::Of(&logFont, sizeof logFont);
    if (std::ostream* log = PdfLog)
        *log << "EMBEDDED FONT - TPDFEmbeddedFont::GetDTFormat (UserFontName=[" << face
             << "] HimetricHeigth=" << height << " WinCanvasStyle=" << canvasStyle
             << " NoKerning=" << noKerning << std::endl;
    auto at = std::lower_bound(formats_.begin(), formats_.end(), key,
                               [](const TKeyedFormat& f, uint32_t k) { return f.key < k; });
    if (at != formats_.end() && at->key == key) {
        if (std::ostream* log = PdfLog) {
            *log << "EMBEDDED FONT - TPDFEmbeddedFont::GetDTFormat RETURNING CACHED ENTRY:";
            at->format->Dump(*log);
            *log << std::flush;
        }
        return at->format.get();
    }
    HFONT gdiFont = nullptr;
    const int styleFlags =
        ((canvasStyle & 4) ? 4 : 0) + ((canvasStyle & 1) ? 2 : 0) + ((canvasStyle & 2) ? 1 : 0);
    auto format = std::make_unique<TPDFDTFormat>(entry.Font, styleFlags, face);
    const int previousMode = dc ? SetMapMode(dc, MM_HIMETRIC) : 0;
    format->Initialize(dc, gdiFont, height, messages, noKerning);
    if (dc && previousMode)
        SetMapMode(dc, previousMode);
    TPDFDTFormat* made = format.get();
    formats_.insert(at, TKeyedFormat{key, std::move(format)});
    if (std::ostream* log = PdfLog) {
        *log << "EMBEDDED FONT - TPDFEmbeddedFont::GetDTFormat RETURNING NEW ENTRY:";
        made->Dump(*log);
        *log << "CREATED FONT HFont=" << static_cast<const void*>(gdiFont) << " WITH LOGFONT ";
        DumpLogFont(*log, logFont);
        *log << std::endl;
    }
    return made;
}
