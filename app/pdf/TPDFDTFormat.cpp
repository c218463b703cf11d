/*
 * Measures a libharu font at one height and leaves the results in the members that the base format
 * reads. Initialize must run before the metrics are used, while Clone takes over what was measured
 * without asking libharu again.
 */
#include "app/pdf/TPDFDTFormat.h"

#include <ostream>

#include "app/pdf/PDFTrace.h"
#include "core/TraceState.h"
#include "platform/Cp1252.h"

TPDFDTFormat::TPDFDTFormat(HPDF_Font font, int styleFlags, const char* face)
    : pdfFont_(font), requestedFace_(face ? face : "") {
    styleFlags_ = styleFlags;
}

// The face asked for is not copied: only Initialize reads it, and a clone is never initialised again. The
// alignment is kept, unlike the GDI formats' copies, because the canvas clones to change it.
TPDFDTFormat::TPDFDTFormat(const TPDFDTFormat& other) : TDTFormatWin32(other), pdfFont_(other.pdfFont_) {
    SetAlignment(other.Alignment());
}

TDTFormat* TPDFDTFormat::Clone() const {
    return new TPDFDTFormat(*this);
}

bool TPDFDTFormat::Initialize(HDC /*dc*/, HFONT gdiFont, int height, std::ostream* /*messages*/,
                              bool noKerning, std::ostream* /*trace*/) {
    if (std::ostream* log = PdfLog)
        *log << "VOVODEZI TPDFDTFormat::Initialize (HFont=" << static_cast<const void*>(gdiFont)
             << " HiMetricFontHeight=" << height << " NoKerning=" << noKerning << ")" << std::endl;
    font_ = gdiFont;
    height_ = height;
    face_ = requestedFace_;
    const double h = height;
    // libharu's metrics are thousandths of the font size, and adding 0.5 before the cast rounds to
    // nearest: 750 at height 423 gives 317.75, cut to 317.
    ascent_ = static_cast<int>(TraceHPDF_Font_GetAscent(pdfFont_) * h / 1000 + 0.5);
    // Subtracting turns libharu's negative value into a positive distance: -250 at height 423
    // gives 0.5 + 105.75 = 106.25, stored as 106.
    descent_ = static_cast<int>(0.5 - h * TraceHPDF_Font_GetDescent(pdfFont_) / 1000);
    averageWidth_ = static_cast<int>(h * TraceHPDF_Font_GetUnicodeWidth(pdfFont_, 'M') / 1000 + 0.5);
    lineGap_ = static_cast<int>(h * 0.16);
    // Entry i belongs to byte FirstCode + i. The step through the code point matters above 127:
    // byte 0x80 is the euro sign, U+20AC, and not the character numbered 128.
    for (int i = 0; i < CodeCount; ++i) {
        const HPDF_UNICODE code = Cp1252ToUnicode(static_cast<uint8_t>(FirstCode + i));
        widths_[i] = static_cast<int>(TraceHPDF_Font_GetUnicodeWidth(pdfFont_, code) * h / 1000 + 0.5);
    }
    if (std::ostream* log = PdfLog)
        *log << "VOVODEZI TPDFDTFormat::Initialize DETAILS - "
             << " Ascent=" << ascent_ << " Descent=" << descent_ << " LineGap=" << lineGap_
             << " FaceName=" << face_.c_str() << " Style=" << styleFlags_ << " HiMetricFontHeight=" << height
             << std::endl;
    return true;
}
