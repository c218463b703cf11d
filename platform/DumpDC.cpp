/*
 * Writes the mapping mode and then one line for each row of a fixed capability table, in table
 * order, querying the device as it goes. The mapping mode and the technology are looked up by
 * name, and a value outside the known range is printed as a number instead. The labels carry their
 * own padding, and a compile-time check keeps them at one width so the colons line up.
 */
#include "platform/DumpDC.h"

#include <string>

#include "platform/ClassicLocale.h"

namespace {

const char* MapModeName(int mode) {
    static const char* const names[] = {"MM_TEXT",      "MM_LOMETRIC", "MM_HIMETRIC",  "MM_LOENGLISH",
                                        "MM_HIENGLISH", "MM_TWIPS",    "MM_ISOTROPIC", "MM_ANISOTROPIC"};
    // The names must stay in the order of the constants. MM_TEXT is 1, so MM_HIMETRIC, which is 3,
    // picks entry 2.
    return mode >= MM_TEXT && mode <= MM_ANISOTROPIC ? names[mode - MM_TEXT] : nullptr;
}

const char* TechnologyName(int technology) {
    static const char* const names[] = {"DT_PLOTTER",    "DT_RASDISPLAY", "DT_RASPRINTER", "DT_RASCAMERA",
                                        "DT_CHARSTREAM", "DT_METAFILE",   "DT_DISPFILE"};
    // DT_PLOTTER is 0, so the value is the index itself; the range check keeps an unexpected
    // answer from reading beyond the table.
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

// Makes a mistyped label a build error. The MAPMODE label in DumpDC is not in the table, so a
// change of width must be made there by hand.
constexpr bool LabelsHaveSeventeenCharacters() {
    for (const CapsRow& row : capsRows)
        if (std::char_traits<char>::length(row.label) != 17)
            return false;
    return true;
}
static_assert(LabelsHaveSeventeenCharacters());

} // namespace

void DumpDC(HDC dc, std::ostream& os) {
    if (!dc) {
        os << "NULL HDC";
        return;
    }
    // Without this a width of 1920 could come out with a thousands separator. The caller's locale
    // is back when the function returns.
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
        // Only the technology row has names; the other rows, capability masks included, print
        // their numeric value.
        const char* technology = row.index == TECHNOLOGY ? TechnologyName(value) : nullptr;
        if (technology)
            os << technology;
        else
            os << value;
    }
}
