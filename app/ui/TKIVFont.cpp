#include "app/ui/TKIVFont.h"

#include <cstring>

bool TKIVFont::Create(const char* face, int height) {
    Delete();
    LOGFONTA logFont;
    std::memset(&logFont, 0, sizeof logFont);
    if (face)
        std::memcpy(logFont.lfFaceName, face, strnlen(face, LF_FACESIZE - 1));
    logFont.lfHeight = -height;
    font_ = CreateFontIndirectA(&logFont);
    return font_ != nullptr;
}

void TKIVFont::Delete() {
    if (font_)
        DeleteObject(font_);
    font_ = nullptr;
}
