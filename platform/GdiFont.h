// GdiFont: the object behind an HFONT: the LOGFONTA it was created from, and its face once realised.
//
// Contract: the LOGFONTA is kept as given (the face name terminated within its 32 bytes), and GetObject
// reports it so. What the font looks like on a device (the matched file, the em size in logical units, the
// metrics) is worked out by the text code (platform/GdiText.h) when a context measures or draws with it.
// The stock fonts stand for Windows' raster fonts of fixed sizes: their heights are pixels of a 96-dpi
// screen in every mapping mode and on every device; every other font's height is in logical units.
#pragma once

#include <memory>

#include "platform/GdiFontFace.h"
#include "platform/GdiObject.h"

class GdiFont : public GdiObject {
public:
    static constexpr GdiKind ObjectKind = GdiKind::Font;
    explicit GdiFont(const LOGFONTA& font) : GdiObject(ObjectKind), logFont(font) {
        logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    }

    LOGFONTA logFont;
    // The stock fonts' sizes count pixels of a 96-dpi screen, so that a context's default font has the
    // same size in points on every device (16 pixels: 12 points), where a font made by CreateFont counts
    // the context's logical units.
    bool screenSized = false;
    // The installed face it was matched to, once asked (platform/GdiText.h); null when none is usable.
    std::shared_ptr<GdiFontFace> face;
    bool matched = false;
};
