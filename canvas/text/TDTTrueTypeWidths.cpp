// The installed-font side of TDTFormatWin32: the TrueType advances of a face in style 0.
#include "canvas/text/TDTFormatWin32.h"

#include "canvas/text/SaturatingInt.h"

bool TDTFormatWin32::ScaleTrueTypeWidths(int32_t unitsPerEm, const int32_t* advances, int height,
                                         int* widths) {
    if (unitsPerEm <= 0 || unitsPerEm == INT_MAX || !advances)
        return false;
    for (int i = 0; i < CodeCount; ++i) {
        widths[i] = TruncateToInt(double(height) / unitsPerEm * advances[i] + 0.5);
    }
    return true;
}

// The installed-font table (TSystemFontTable) is not part of the build yet: until it is, every face
// measures with the GDI widths of its font.
bool TDTFormatWin32::TrueTypeWidths(const char* face, int height, int* widths) {
    return false;
}
