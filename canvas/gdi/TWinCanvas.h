// TWinCanvas: the output device for everything GDI draws on: the measuring canvas of a printer layout,
// preview metafiles and printed pages.
//
// Contract:
// - The device context must be in MM_HIMETRIC (canvas y maps to -y, scales 1 and -1) or MM_TEXT (device
//   pixels, scales from the context's resolution); any other mode makes the constructor throw
//   TExUnsupported "device context not set to HIMETRIC or TEXT!". A context the canvas owns is deleted
//   by its destructor, and also when its constructor throws.
// - Canvas coordinates become logical ones multiplied by the scales and truncated (the undefined
//   coordinate as -12345); results come back divided by the signed scales, so negative positions keep
//   their sign, and a coordinate given undefined that the operation left alone comes back undefined.
// - It owns, for its lifetime, a font cache (mirrored on MM_TEXT contexts), an image cache, an OLE cache
//   (TWinOleCache.h) and an RTF cache over the context. The colours and background mode are the
//   canvas's own: they reach the context when something is drawn; PushState/PopState save and restore
//   them together with the context's state (SaveDC/RestoreDC), so a colour set and popped without any
//   drawing in between comes back too.
// - Hints are drawn at their recorded positions in MM_HIMETRIC (HIMETRIC scales), whatever the context's
//   mode; RTF text is drawn in MM_HIMETRIC line by line and stops before the first line that does not
//   fit. Traces go to CanvasLog when it is open.
#pragma once

#include <memory>
#include <vector>

#include "canvas/TCanvasActive.h"
#include "canvas/TFontCache.h"
#include "canvas/gdi/TWinOleCache.h"
#include "canvas/image/TBitMapCache.h"
#include "canvas/text/TR2DTTextCache.h"
#include "platform/WinGdi.h"

class TWinCanvas : public TCanvasActive {
public:
    // The canvas on dc; owns it (deletes it when done) when ownsDC is set.
    TWinCanvas(TKeyTable* keys, TAttachmentList* attachments, HDC dc, bool ownsDC);
    ~TWinCanvas() override;
    TWinCanvas(const TWinCanvas&) = delete;
    TWinCanvas& operator=(const TWinCanvas&) = delete;

    int LineHeight() override;

    HDC DC() const { return dc_; }
    double ScaleX() const { return scaleX_; }
    double ScaleY() const { return scaleY_; }
    int UnitKind() const { return unitKind_; } // 1 MM_HIMETRIC, 2 MM_TEXT
    COLORREF TextColor() const { return textColor_; }
    COLORREF BgColor() const { return bgColor_; }
    int BgMode() const { return bgMode_; }
    TFontCache& Fonts() { return fonts_; }

    // Canvas units to the context's logical units and back.
    POINT ToLogical(const TVector& p) const;
    TVector FromLogical(POINT p) const;

protected:
#define CANVAS_DEVICE_OP(result, name, parameters) result name parameters override;
#include "canvas/CanvasDeviceOps.def"

private:
    struct SavedColours {
        COLORREF text;
        COLORREF background;
        int mode;
    };

    RECT ToLogicalRect(const TRect& rect) const;
    // The logical rectangle back in canvas units; a coordinate given undefined and left as it was stays
    // undefined.
    TRect FromLogicalRect(const RECT& used, const RECT& given, const TRect& rect) const;
    void ApplyColours();
    RECT OneLine(const RECT& rect, const char* text, bool draw);
    RECT Block(const RECT& rect, const char* text, int constraints, bool draw, bool wrap);
    int CurrentEscapement();
    void TraceFont();

    HDC dc_;
    bool ownsDC_;
    TFontCache fonts_;
    TBitMapCache bitmaps_;
    std::unique_ptr<TWinOleCache> ole_;
    TR2DTTextCache rtf_;
    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF bgColor_ = RGB(255, 255, 255);
    int bgMode_ = OPAQUE;
    double scaleX_ = 1.0;
    double scaleY_ = -1.0;
    int unitKind_ = 1;
    std::vector<SavedColours> saved_;
};
