// The installed-font side of TDTFormatWin32: the TrueType advances of a face in style 0.
#include "canvas/text/TDTFormatWin32.h"

#include "canvas/text/TSystemFontTable.h"
#include "core/SaturatingInt.h"

bool TDTFormatWin32::ScaleTrueTypeWidths(int32_t unitsPerEm, const int32_t* advances, int height,
                                         int* widths) {
    if (unitsPerEm <= 0 || unitsPerEm == INT_MAX || !advances)
        return false;
    for (int i = 0; i < CodeCount; ++i) {
        widths[i] = TruncateToInt(double(height) / unitsPerEm * advances[i] + 0.5);
    }
    return true;
}

// The face in style 0 of the installed-font table; false when it has none, so the GDI widths are used.
bool TDTFormatWin32::TrueTypeWidths(const char* face, int height, int* widths) {
    TSystemFontTable& table = TSystemFontTable::Instance();
    table.Load(nullptr);
    const TSystemFontEntry* entry = table.Find(face, 0);
    return entry && ScaleTrueTypeWidths(entry->UnitsPerEm, entry->Advances, height, widths);
}
