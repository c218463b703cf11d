#include "core/GdiDumps.h"

#include <cstring>
#include <iterator>

#include "core/ClassicLocale.h"

namespace {

// One labelled line of a dump: the label, the value in decimal, a newline and a flush.
void Line(std::ostream& os, const char* label, long value) {
    os << label << value << std::endl;
}

const char* MapModeName(int mode) {
    static const char* const names[] = {"MM_TEXT",      "MM_LOMETRIC", "MM_HIMETRIC",  "MM_LOENGLISH",
                                        "MM_HIENGLISH", "MM_TWIPS",    "MM_ISOTROPIC", "MM_ANISOTROPIC"};
    return mode >= MM_TEXT && mode <= MM_ANISOTROPIC ? names[mode - MM_TEXT] : nullptr;
}

const char* TechnologyName(int technology) {
    static const char* const names[] = {"DT_PLOTTER",    "DT_RASDISPLAY", "DT_RASPRINTER", "DT_RASCAMERA",
                                        "DT_CHARSTREAM", "DT_METAFILE",   "DT_DISPFILE"};
    return technology >= DT_PLOTTER && technology <= DT_DISPFILE ? names[technology] : nullptr;
}

struct CapsRow {
    int index;
    const char* label; // the capability's name padded with dots to 17 characters
};

constexpr CapsRow capsRows[] = {
    {DRIVERVERSION, "DRIVERVERSION...."},   {TECHNOLOGY, "TECHNOLOGY......."},
    {HORZSIZE, "HORZSIZE........."},        {VERTSIZE, "VERTSIZE........."},
    {HORZRES, "HORZRES.........."},         {VERTRES, "VERTRES.........."},
    {LOGPIXELSX, "LOGPIXELSX......."},      {LOGPIXELSY, "LOGPIXELSY......."},
    {BITSPIXEL, "BITSPIXEL........"},       {PLANES, "PLANES..........."},
    {NUMBRUSHES, "NUMBRUSHES......."},      {NUMPENS, "NUMPENS.........."},
    {NUMFONTS, "NUMFONTS........."},        {NUMCOLORS, "NUMCOLORS........"},
    {ASPECTX, "ASPECTX.........."},         {ASPECTY, "ASPECTY.........."},
    {ASPECTXY, "ASPECTXY........."},        {CLIPCAPS, "CLIPCAPS........."},
    {SIZEPALETTE, "SIZEPALETTE......"},     {NUMRESERVED, "NUMRESERVED......"},
    {COLORRES, "COLORRES........."},        {PHYSICALWIDTH, "PHYSICALWIDTH...."},
    {PHYSICALHEIGHT, "PHYSICALHEIGHT..."},  {PHYSICALOFFSETX, "PHYSICALOFFSETX.."},
    {PHYSICALOFFSETY, "PHYSICALOFFSETY.."}, {VREFRESH, "VREFRESH........."},
    {DESKTOPHORZRES, "DESKTOPHORZRES..."},  {DESKTOPVERTRES, "DESKTOPVERTRES..."},
    {SCALINGFACTORX, "SCALINGFACTORX..."},  {SCALINGFACTORY, "SCALINGFACTORY..."},
    {BLTALIGNMENT, "BLTALIGNMENT....."},    {RASTERCAPS, "RASTERCAPS......."},
    {CURVECAPS, "CURVECAPS........"},       {LINECAPS, "LINECAPS........."},
    {POLYGONALCAPS, "POLYGONALCAPS...."},   {TEXTCAPS, "TEXTCAPS........."},
};

constexpr bool LabelsHaveSeventeenCharacters() {
    for (const CapsRow& row : capsRows)
        if (std::char_traits<char>::length(row.label) != 17)
            return false;
    return true;
}
static_assert(LabelsHaveSeventeenCharacters());

} // namespace

void DumpLogFont(std::ostream& os, const LOGFONTA& font) {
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
    os << "tmCharSet...........: " << int(metric.tmCharSet);
}

void DumpDC(HDC dc, std::ostream& os) {
    if (!dc) {
        os << "NULL HDC";
        return;
    }
    ClassicLocaleScope classic(os);
    os << std::endl << "MAPMODE..........: ";
    int mode = GetMapMode(dc);
    if (const char* name = MapModeName(mode))
        os << name;
    else
        os << "UNKNOWN (" << mode << ")";
    for (const CapsRow& row : capsRows) {
        os << std::endl << row.label << ": ";
        int value = GetDeviceCaps(dc, row.index);
        const char* technology = row.index == TECHNOLOGY ? TechnologyName(value) : nullptr;
        if (technology)
            os << technology;
        else
            os << value;
    }
}
