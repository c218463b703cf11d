// TPDFDTFormat: a VovoDezi format measured with a libharu font, so that text laid out for a PDF page
// breaks where the PDF glyphs really end.
//
// Contract:
// - Made by TPDFEmbeddedFont::GetDTFormat with the libharu font, the style flags (1 bold, 2 italic,
//   4 underline) and the face, then Initialize'd once with the height; the metrics are fixed from then on:
//   ascent (int)(A h / 1000 + 0.5), descent (int)(0.5 - h D / 1000) (libharu's D is negative), line gap
//   (int)(h 0.16), average width of 'M', and the widths of the codes 32..255 (Windows-1252 bytes, measured
//   by their code points). Other codes measure as the average width; there are no kerning pairs.
// - Clone gives an independent copy (owned by the caller) that shares the libharu font; a clone's
//   alignment and style flags may be changed (the canvas sets the alignment and adds underline).
// - The GDI font is the one GetDTFormat took from the GDI font cache, or null; it belongs to that cache.
// - Initialize writes its two "VOVODEZI ..." lines to PdfLog; libharu calls go through the trace layer.
#pragma once

#include <hpdf.h>

#include <cstdint>

#include "canvas/text/TDTFormat.h"
#include "core/TStr.h"
#include "platform/WinGdi.h"

class TPDFDTFormat : public TDTFormatTabbed {
public:
    static constexpr int FirstCode = 32;
    static constexpr int CodeCount = 224; // 32..255

    TPDFDTFormat(HPDF_Font font, int styleFlags, const char* face);
    ~TPDFDTFormat() override = default;

    TDTFormat* Clone() const override;
    const char* ClassName() const override { return "TPDFDTFormat"; }
    void Initialize(HDC dc, HFONT gdiFont, int height, std::ostream* messages, bool noKerning);

    void Dump(std::ostream& os) const override;
    int Ascent() const override { return ascent_; }
    int Descent() const override { return descent_; }
    int LineGap() const override { return lineGap_; }
    int CharWidth(uint16_t c) const override;
    int Kerning(uint16_t, uint16_t) const override { return 0; }
    const char* FaceName() const override { return faceName_.c_str(); }
    int StyleFlags() const override { return styleFlags_; }
    int Height() const override { return height_; }

    void SetStyleFlags(int flags) { styleFlags_ = flags; }
    HPDF_Font Font() const { return font_; }
    HFONT GdiFont() const { return gdiFont_; }
    int AverageWidth() const { return averageWidth_; }

private:
    TPDFDTFormat(const TPDFDTFormat& other);

    HPDF_Font font_;
    TStr face_; // the face asked for; only Initialize reads it
    TStr faceName_;
    HFONT gdiFont_ = nullptr;
    int styleFlags_;
    int ascent_ = 0;
    int descent_ = 0;
    int lineGap_ = 0;
    int averageWidth_ = 0;
    int height_ = 0;
    int widths_[CodeCount] = {};
};
