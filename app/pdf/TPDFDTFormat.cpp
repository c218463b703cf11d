#include "app/pdf/TPDFDTFormat.h"

#include <ostream>

#include "app/pdf/PDFTrace.h"
#include "core/TraceState.h"
#include "platform/Cp1252.h"

TPDFDTFormat::TPDFDTFormat(HPDF_Font font, int styleFlags, const char* face)
    : font_(font), face_(face ? face : ""), styleFlags_(styleFlags) {}

// The face asked for is not copied: only Initialize reads it, and a clone is never initialised again.
TPDFDTFormat::TPDFDTFormat(const TPDFDTFormat& other)
    : TDTFormatTabbed(other), font_(other.font_), faceName_(other.faceName_), gdiFont_(other.gdiFont_),
      styleFlags_(other.styleFlags_), ascent_(other.ascent_), descent_(other.descent_),
      lineGap_(other.lineGap_), averageWidth_(other.averageWidth_), height_(other.height_) {
    for (int i = 0; i < CodeCount; ++i)
        widths_[i] = other.widths_[i];
    SetAlignment(other.Alignment());
    SetDefaultTab(other.DefaultTab());
    for (int stop : other.TabStops())
        AddTabStop(stop);
}

TDTFormat* TPDFDTFormat::Clone() const {
    return new TPDFDTFormat(*this);
}

void TPDFDTFormat::Initialize(HDC /*dc*/, HFONT gdiFont, int height, std::ostream* /*messages*/,
                              bool noKerning) {
    if (std::ostream* log = PdfLog)
        *log << "VOVODEZI TPDFDTFormat::Initialize (HFont=" << static_cast<const void*>(gdiFont)
             << " HiMetricFontHeight=" << height << " NoKerning=" << noKerning << ")" << std::endl;
    gdiFont_ = gdiFont;
    height_ = height;
    faceName_ = face_;
    const double h = height;
    ascent_ = static_cast<int>(TraceHPDF_Font_GetAscent(font_) * h / 1000 + 0.5);
    descent_ = static_cast<int>(0.5 - h * TraceHPDF_Font_GetDescent(font_) / 1000);
    averageWidth_ = static_cast<int>(h * TraceHPDF_Font_GetUnicodeWidth(font_, 'M') / 1000 + 0.5);
    lineGap_ = static_cast<int>(h * 0.16);
    for (int i = 0; i < CodeCount; ++i) {
        const HPDF_UNICODE code = Cp1252ToUnicode(static_cast<uint8_t>(FirstCode + i));
        widths_[i] = static_cast<int>(TraceHPDF_Font_GetUnicodeWidth(font_, code) * h / 1000 + 0.5);
    }
    if (std::ostream* log = PdfLog)
        *log << "VOVODEZI TPDFDTFormat::Initialize DETAILS - "
             << " Ascent=" << ascent_ << " Descent=" << descent_ << " LineGap=" << lineGap_
             << " FaceName=" << faceName_.c_str() << " Style=" << styleFlags_
             << " HiMetricFontHeight=" << height << std::endl;
}

int TPDFDTFormat::CharWidth(uint16_t c) const {
    if (c >= FirstCode && c < FirstCode + CodeCount)
        return widths_[c - FirstCode];
    // Tabs and line ends are measured by the layout itself; codes beyond the byte range have no glyph
    // of their own here.
    return c < FirstCode ? 0 : averageWidth_;
}

void TPDFDTFormat::Dump(std::ostream& os) const {
    os << "TPDFDTFormat FaceName=" << faceName_.c_str() << " Height=" << height_ << " Style=" << styleFlags_
       << " Ascent=" << ascent_ << " Descent=" << descent_ << " LineGap=" << lineGap_
       << " AveCharWidth=" << averageWidth_ << " Font=" << static_cast<const void*>(font_) << "\n";
    TDTFormatTabbed::Dump(os);
}
