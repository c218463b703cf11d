// TKIVFont: holds one font made from a face name and a pixel height (the tooltip's and the page-number
// box's "Arial").
//
// Contract:
// - Create deletes the held font, then makes one from a zeroed LOGFONT with that face (cut to 31 bytes)
//   and lfHeight = -height (the character height in pixels); false when no font could be made (none is
//   held then). Delete and the destructor delete the held font.
// - Handle is the held font, null when none; it stays the holder's: select it, never delete it.
#pragma once

#include "platform/WinGdi.h"

class TKIVFont {
public:
    TKIVFont() = default;
    ~TKIVFont() { Delete(); }
    TKIVFont(const TKIVFont&) = delete;
    TKIVFont& operator=(const TKIVFont&) = delete;

    bool Create(const char* face, int height);
    void Delete();
    HFONT Handle() const { return font_; }

private:
    HFONT font_ = nullptr;
};
