/*
 * Writes what GDI reports about a device context as text, driven by a table that pairs a
 * capability index with its printed label. The canvas overload only settles the case of a missing
 * canvas and hands its context to the other overload, which does the formatting.
 */
#include "app/DumpDeviceCaps.h"

#include "canvas/gdi/TWinCanvas.h"
#include "core/ClassicLocale.h"

namespace {

struct CapsLine {
    int index;
    const char* label;
};

constexpr CapsLine capsLines[] = {
    {HORZSIZE, "HORZSIZE="},
    {VERTSIZE, "VERTSIZE="},
    {HORZRES, "HORZRES="},
    {VERTRES, "VERTRES="},
    {LOGPIXELSX, "LOGPIXELSX="},
    {LOGPIXELSY, "LOGPIXELSY="},
    {BITSPIXEL, "BITSPIXEL="},
    {PLANES, "PLANES="},
    {ASPECTX, "ASPECTX="},
    {ASPECTY, "ASPECTY="},
    {ASPECTXY, "ASPECTXY="},
    {PHYSICALWIDTH, "PHYSICALWIDTH="},
    {PHYSICALHEIGHT, "PHYSICALHEIGHT="},
    {PHYSICALOFFSETX, "PHYSICALOFFSETX="},
    {PHYSICALOFFSETY, "PHYSICALOFFSETY="},
    {DESKTOPHORZRES, "DESKTOPHORZRES="},
    {DESKTOPVERTRES, "DESKTOPVERTRES="},
    {SCALINGFACTORX, "SCALINGFACTORX="},
    {SCALINGFACTORY, "SCALINGFACTORY="},
};

const char* MapModeName(int mode) {
    static const char* const names[] = {"TEXT",      "LOMETRIC", "HIMETRIC",  "LOENGLISH",
                                        "HIENGLISH", "TWIPS",    "ISOTROPIC", "ANISOTROPIC"};
    // Mode numbers start at MM_TEXT, which is 1, so mode 3 picks names[2], HIMETRIC. A number
    // outside the range gives nullptr, and the caller then prints the number itself.
    return mode >= MM_TEXT && mode <= MM_ANISOTROPIC ? names[mode - MM_TEXT] : nullptr;
}

} // namespace

void DumpDeviceCaps(std::ostream& os, HDC dc) {
    // Without this scope a stream locale with digit grouping could print 1920 as 1,920.
    ClassicLocaleScope classic(os);
    for (const CapsLine& line : capsLines)
        os << line.label << GetDeviceCaps(dc, line.index) << "\n";
    int mode = GetMapMode(dc);
    os << "MAPMODE=";
    if (const char* name = MapModeName(mode))
        os << name;
    else
        os << "unknown (" << mode << ")";
    os << std::endl;
}

void DumpDeviceCaps(std::ostream& os, const TWinCanvas* holder) {
    if (!holder) {
        os << "(NULL)" << std::endl;
        return;
    }
    DumpDeviceCaps(os, holder->DC());
}
