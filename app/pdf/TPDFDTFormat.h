// TPDFDTFormat: a VovoDezi format measured with a libharu font, so that text laid out for a PDF page
// breaks where the PDF glyphs really end.
//
// Contract:
// - Made by TPDFEmbeddedFont::GetDTFormat with the libharu font, the style flags (1 bold, 2 italic,
//   4 underline) and the face, then Initialize'd once with the height; the metrics are fixed from then on:
//   ascent (int)(A h / 1000 + 0.5), descent (int)(0.5 - h D / 1000) (libharu's D is negative), line gap
//   (int)(h 0.16), average width of 'M', and the widths of the codes 32..255 (Windows-1252 bytes, measured
//   by their code points). Everything else is TDTFormatWin32's, reading those values; no kerning pairs.
// - Clone gives an independent copy (owned by the caller) that shares the libharu font; a clone's
//   alignment and style flags may be changed (TPDFEmbeddedFont::FormatVariant sets the alignment and
//   adds underline).
// - The GDI font is the one GetDTFormat took from the GDI font cache, or null; it belongs to that cache.
// - Initialize writes its two "VOVODEZI ..." lines to PdfLog; libharu calls go through the trace layer.
#pragma once

#include <hpdf.h>

#include "canvas/text/TDTFormatWin32.h"
#include "core/TStr.h"
#include "platform/WinGdi.h"

class TPDFDTFormat : public TDTFormatWin32 {
public:
    TPDFDTFormat(HPDF_Font font, int styleFlags, const char* face);
    ~TPDFDTFormat() override = default;

    TDTFormat* Clone() const override;
    const char* ClassName() const override { return "TPDFDTFormat"; }
    bool Initialize(HDC dc, HFONT gdiFont, int height, std::ostream* messages, bool noKerning,
                    std::ostream* trace) override;

    void SetStyleFlags(int flags) { styleFlags_ = flags; }
    HPDF_Font PdfFont() const { return pdfFont_; }

private:
    TPDFDTFormat(const TPDFDTFormat& other);

    HPDF_Font pdfFont_;
    TStr requestedFace_; // the face asked for; only Initialize reads it
};
