/*
 * Writes the fields of a GDI structure as labelled decimal lines, one call of Line per field in a
 * fixed order. Each dump first puts the stream under a ClassicLocaleScope that lasts until the
 * function returns, so every number in it is formatted alike. The last field is written directly
 * rather than through Line, because Line would end it with a newline.
 */
#include "core/GdiDumps.h"

#include <cstring>
#include <iterator>

#include "core/ClassicLocale.h"

namespace {

// One labelled line of a dump: the label, the value in decimal, a newline and a flush.
void Line(std::ostream& os, const char* label, long value) {
    os << label << value << std::endl;
}

} // namespace

void DumpLogFont(std::ostream& os, const LOGFONTA& font) {
    // Without the C locale a stream with digit grouping could print a height of 1000 as "1,000".
    ClassicLocaleScope classic(os);
    os << std::endl;
    Line(os, "lfHeight.........: ", font.lfHeight);
    Line(os, "lfWidth..........: ", font.lfWidth);
    Line(os, "lfEscapement.....: ", font.lfEscapement);
    Line(os, "lfOrientation....: ", font.lfOrientation);
    Line(os, "lfWeight.........: ", font.lfWeight);
    Line(os, "lfItalic.........: ", font.lfItalic);
    Line(os, "lfUnderline......: ", font.lfUnderline);
    Line(os, "lfStrikeOut......: ", font.lfStrikeOut);
    Line(os, "lfCharSet........: ", font.lfCharSet);
    Line(os, "lfOutPrecision...: ", font.lfOutPrecision);
    Line(os, "lfClipPrecision..: ", font.lfClipPrecision);
    Line(os, "lfQuality........: ", font.lfQuality);
    Line(os, "lfPitchAndFamily.: ", font.lfPitchAndFamily);
    // A face name may fill all 32 bytes without a terminator.
    os << "lfFaceName.......: [";
    // strnlen stops at the terminator or at LF_FACESIZE, whichever comes first, so the write stays
    // inside the array.
    os.write(font.lfFaceName, std::streamsize(strnlen(font.lfFaceName, LF_FACESIZE)));
    os << "]";
}

void DumpTextMetric(std::ostream& os, const TEXTMETRICA& metric) {
    ClassicLocaleScope classic(os);
    os << std::endl;
    Line(os, "tmHeight............: ", metric.tmHeight);
    Line(os, "tmAscent............: ", metric.tmAscent);
    Line(os, "tmDescent...........: ", metric.tmDescent);
    Line(os, "tmInternalLeading...: ", metric.tmInternalLeading);
    Line(os, "tmExternalLeading...: ", metric.tmExternalLeading);
    Line(os, "tmAveCharWidth......: ", metric.tmAveCharWidth);
    Line(os, "tmMaxCharWidth......: ", metric.tmMaxCharWidth);
    Line(os, "tmWeight............: ", metric.tmWeight);
    Line(os, "tmOverhang..........: ", metric.tmOverhang);
    Line(os, "tmDigitizedAspectX..: ", metric.tmDigitizedAspectX);
    Line(os, "tmDigitizedAspectY..: ", metric.tmDigitizedAspectY);
    Line(os, "tmFirstChar.........: ", metric.tmFirstChar);
    Line(os, "tmLastChar..........: ", metric.tmLastChar);
    Line(os, "tmDefaultChar.......: ", metric.tmDefaultChar);
    Line(os, "tmBreakChar.........: ", metric.tmBreakChar);
    Line(os, "tmItalic............: ", metric.tmItalic);
    Line(os, "tmUnderlined........: ", metric.tmUnderlined);
    Line(os, "tmStruckOut.........: ", metric.tmStruckOut);
    Line(os, "tmPitchAndFamily....: ", metric.tmPitchAndFamily);
    // The cast does here what Line's long parameter does for the other byte fields: the character
    // set prints as a number.
    os << "tmCharSet...........: " << int(metric.tmCharSet);
}
