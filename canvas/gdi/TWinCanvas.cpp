/*
 * Draws text, lines, filled rectangles, bitmaps, OLE objects, RTF and barcodes on a GDI device
 * context and answers in canvas units of 0.01 mm. The constructor fixes two signed scales from the
 * context's mapping mode; ToLogical applies them to incoming positions and FromLogical takes them
 * off the results. RTF, barcodes and text hints work under MM_HIMETRIC instead and put the
 * previous mode back afterwards. Colours live in the object and reach the context through
 * ApplyColours or as pens and brushes, while fonts are selected at once. Pushing and popping
 * therefore has to save both the context and the stored colours.
 */
#include "canvas/gdi/TWinCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "canvas/barcode/DrawBarCode.h"
#include "canvas/barcode/TBCCanvasWin32.h"
#include "canvas/gdi/TDTCanvasWin32.h"
#include "canvas/gdi/TExUnsupported.h"
#include "canvas/text/LayOutRtfBlock.h"
#include "canvas/text/TR2DTTextWin32.h"
#include "core/ClassicLocale.h"
#include "core/TTextHints.h"
#include "core/TraceState.h"
#include "platform/Himetric.h"

namespace {

constexpr double DegreesToRadians = 0.017453292522222223;

// NaN fails the comparison with itself and becomes 0, because clamp would let it through and
// converting it to an integer is undefined. The lower limit keeps the two lowest int32 values out
// of the results.
int32_t Saturate(double v) {
    if (!(v == v))
        return 0;
    return int32_t(std::clamp(v, double(INT32_MIN + 2), double(INT32_MAX)));
}

// Logical coordinates: the undefined coordinate reads as -12345, then scaled and truncated.
int ToLogicalCoord(int32_t c, double scale) {
    return Saturate(std::trunc(double(PlainCoord(c)) * scale));
}

// Deletes an owned context when the constructor throws after taking it.
struct OwnedDCGuard {
    HDC dc;
    bool owns;
    // A constructor that throws gets no destructor call, so an owned context would leak without
    // this guard.
    ~OwnedDCGuard() {
        if (owns && dc)
            DeleteDC(dc);
    }
};

} // namespace

// The scales are computed once from the mapping mode found here, so the context must be in that
// same mode whenever a method that uses them runs. Modes other than MM_TEXT and MM_HIMETRIC are
// refused.
TWinCanvas::TWinCanvas(TKeyTable* keys, TAttachmentList* attachments, HDC dc, bool ownsDC)
    : TCanvasActive(keys, attachments), dc_(dc), ownsDC_(ownsDC), ole_(MakeWinOleCache()),
      rtf_(Win32RtfFactory(dc)) {
    OwnedDCGuard guard{dc, ownsDC};
    const int mode = GetMapMode(dc);
    if (mode == MM_TEXT) {
        unitKind_ = 2;
        // 1000 x 1000 device units in HIMETRIC (DPtoHIMETRIC), the scales their inverse.
        const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
        // A context that reports no resolution would cause a division by zero below.
        if (dpiX <= 0 || dpiY <= 0)
            throw TExUnsupported("device context not set to HIMETRIC or TEXT!");
        // At 96 dpi, 1000 pixels are 26458 units, which gives a scale of about 0.0378: a position
        // of 2540 (one inch) becomes pixel 96.
        const long width = std::lround(1000.0 * HimetricPerInch / dpiX);
        const long height = std::lround(1000.0 * HimetricPerInch / dpiY);
        scaleX_ = 1000.0 / double(width);
        scaleY_ = 1000.0 / double(height);
    } else if (mode == MM_HIMETRIC) {
        unitKind_ = 1;
        // Canvas units are already HIMETRIC, so just the direction of y changes: 200 down the page
        // becomes -200.
        scaleX_ = 1.0;
        scaleY_ = -1.0;
    } else {
        throw TExUnsupported("device context not set to HIMETRIC or TEXT!");
    }
    fonts_.mirror = mode == MM_TEXT;
    // Nothing can throw after this point, and from here on the destructor is responsible for the
    // context.
    guard.owns = false;
}

TWinCanvas::~TWinCanvas() {
    // The cached fonts may be selected into the context: put the stock font back before they go.
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    // The caches are emptied by hand because members are destroyed after this body, when an owned
    // context is already deleted.
    rtf_.Clear();
    if (ole_)
        ole_->Clear();
    bitmaps_.Clear();
    fonts_.Clear();
    if (ownsDC_)
        DeleteDC(dc_);
}

POINT TWinCanvas::ToLogical(const TVector& p) const {
    return POINT{ToLogicalCoord(p.x, scaleX_), ToLogicalCoord(p.y, scaleY_)};
}

TVector TWinCanvas::FromLogical(POINT p) const {
    // Divided by the signed scales: HIMETRIC's -y comes back as y, a negative position stays negative.
    return TVector(Saturate(std::trunc(p.x / scaleX_)), Saturate(std::trunc(p.y / scaleY_)));
}

RECT TWinCanvas::ToLogicalRect(const TRect& rect) const {
    // The corners are not sorted: p1 gives left and top, p2 gives right and bottom. Under
    // MM_HIMETRIC, y values 100 and 300 become top -100 and bottom -300, so top is the larger
    // number.
    const POINT a = ToLogical(rect.p1), b = ToLogical(rect.p2);
    return RECT{a.x, a.y, b.x, b.y};
}

// An edge the caller left undefined stays undefined if the output did not move it, and gets the
// measured value otherwise. Defined edges come back rounded to the device: at 96 dpi an x of 100
// becomes pixel 3 and returns as 79.
TRect TWinCanvas::FromLogicalRect(const RECT& used, const RECT& given, const TRect& rect) const {
    const TVector a = FromLogical(POINT{used.left, used.top});
    const TVector b = FromLogical(POINT{used.right, used.bottom});
    TRect out(a, b);
    if (rect.p1.x == BadValue && used.left == given.left)
        out.p1.x = BadValue;
    if (rect.p1.y == BadValue && used.top == given.top)
        out.p1.y = BadValue;
    if (rect.p2.x == BadValue && used.right == given.right)
        out.p2.x = BadValue;
    if (rect.p2.y == BadValue && used.bottom == given.bottom)
        out.p2.y = BadValue;
    return out;
}

int TWinCanvas::LineHeight() {
    TEXTMETRICA metric{};
    GetTextMetricsA(dc_, &metric);
    // The vertical scale: printers may resolve x and y differently.
    return int(std::trunc(metric.tmHeight / std::fabs(scaleY_)));
}

void TWinCanvas::ApplyColours() {
    SetTextColor(dc_, textColor_);
    SetBkColor(dc_, bgColor_);
    SetBkMode(dc_, bgMode_);
}

// The angle is in tenths of a degree. The structure starts zeroed, so a failed query reads as
// unrotated text.
int TWinCanvas::CurrentEscapement() {
    LOGFONTA font{};
    GetObjectA(GetCurrentObject(dc_, OBJ_FONT), sizeof font, &font);
    return font.lfEscapement;
}

void TWinCanvas::TraceFont() {
    // The metrics, and the MapMode printed with them, are read under MM_HIMETRIC whatever mode the
    // canvas was made in.
    const int previous = SetMapMode(dc_, MM_HIMETRIC);
    TEXTMETRICA m{};
    GetTextMetricsA(dc_, &m);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc_, sizeof face, face);
    std::ostream& os = *CanvasLog;
    ClassicLocaleScope classic(os);
    // The one-byte fields are cast to int below because a stream would print them as characters.
    os << "FONT MapMode=" << GetMapMode(dc_) << " Name=[" << face << "]\n"
       << " Height=" << m.tmHeight << "\n"
       << " Ascent=" << m.tmAscent << "\n"
       << " Descent=" << m.tmDescent << "\n"
       << " InternalLeading=" << m.tmInternalLeading << "\n"
       << " ExternalLeading=" << m.tmExternalLeading << "\n"
       << " AveCharWidth=" << m.tmAveCharWidth << "\n"
       << " MaxCharWidth=" << m.tmMaxCharWidth << "\n"
       << " Weight=" << m.tmWeight << "\n"
       << " Overhang=" << m.tmOverhang << "\n"
       << " DigitizedAspectX=" << m.tmDigitizedAspectX << "\n"
       << " DigitizedAspectY=" << m.tmDigitizedAspectY << "\n"
       << " Italic=" << int(m.tmItalic) << "\n"
       << " Underlined=" << int(m.tmUnderlined) << "\n"
       << " StruckOut=" << int(m.tmStruckOut) << "\n"
       << " PitchAndFamily=" << int(m.tmPitchAndFamily) << "\n"
       << " CharSet=" << int(m.tmCharSet) << std::endl;
    if (previous)
        SetMapMode(dc_, previous);
}

TRect TWinCanvas::InternalWriteText(const TRect& rect, const char* text, int constraints, TTextHints*) {
    if (!text)
        text = "";
    if (CanvasLog)
        TraceFont();
    // The text is measured in any case; with the pen up or output disabled the caller still gets
    // the rectangle it would take, and the context's colours stay untouched.
    const bool draw = IsPenDown() && IsOutputEnabled();
    if (draw)
        ApplyColours();
    const RECT given = ToLogicalRect(rect);
    const RECT used =
        (constraints & cnsOneLine) ? OneLine(given, text, draw) : Block(given, text, constraints, draw, true);
    if (CanvasLog) {
        ClassicLocaleScope classic(*CanvasLog);
        *CanvasLog << "INTERNAL TEXT OUT NativeRect=(" << used.left << ", " << used.top << ")-(" << used.right
                   << ", " << used.bottom << ") Str=[" << text << "]" << std::endl;
    }
    return FromLogicalRect(used, given, rect);
}

RECT TWinCanvas::OneLine(const RECT& rect, const char* text, bool draw) {
    SIZE extent{};
    GetTextExtentPoint32A(dc_, text, int(std::strlen(text)), &extent);
    // GDI returns extents without a sign. They must follow the direction of the axis: under
    // MM_HIMETRIC a top of -100 and a height of 400 give a bottom of -500.
    if (scaleX_ < 0)
        extent.cx = -extent.cx;
    if (scaleY_ < 0)
        extent.cy = -extent.cy;
    const RECT box{rect.left, rect.top, rect.left + extent.cx, rect.top + extent.cy};
    // Turned text needs the bounding box that Block computes. Wrapping is off there, so that a
    // line measured to fit its box exactly cannot be broken, and the caller's constraints are not
    // passed on.
    if (CurrentEscapement() != 0)
        return Block(box, text, 0, draw, false);
    if (draw)
        TextOutA(dc_, rect.left, rect.top, text, int(std::strlen(text)));
    return box;
}

RECT TWinCanvas::Block(const RECT& rect, const char* text, int constraints, bool draw, bool wrap) {
    // Without DT_NOPREFIX, DrawText would take "&" as an underline mark instead of printing it.
    UINT format = DT_NOPREFIX;
    if (wrap)
        format |= DT_WORDBREAK;
    if (!(constraints & cnsClip))
        format |= DT_NOCLIP;
    // Fitting to the left wins over both other alignments, and right wins over centre when both
    // bits are set.
    if (!(constraints & cnsAlignLeftFit)) {
        if (constraints & cnsAlignRight)
            format |= DT_RIGHT;
        else if (constraints & cnsAlignCenter)
            format |= DT_CENTER;
    }
    RECT measured = rect;
    // This pass measures without drawing, on a copy because DrawText writes the result into the
    // rectangle. The bottom is taken over unless the text is clipped, the right edge just for a
    // left fit; otherwise the given edges stand.
    DrawTextA(dc_, text, -1, &measured, format | DT_CALCRECT);
    RECT out = rect;
    if (!(constraints & cnsClip))
        out.bottom = measured.bottom;
    if (constraints & cnsAlignLeftFit)
        out.right = measured.right;
    if (draw) {
        RECT target = out;
        DrawTextA(dc_, text, -1, &target, format);
    }
    const int escapement = CurrentEscapement();
    if (escapement == 0)
        return out;
    // The box around the rectangle turned about its top-left corner.
    const double angle = -escapement / 10.0 * DegreesToRadians;
    const double c = std::cos(angle), s = std::sin(angle);
    const double x0 = out.left, y0 = out.top;
    double minX = x0, maxX = x0, minY = y0, maxY = y0;
    // The top-left corner is the centre of the turn and already seeds the minima and maxima, so
    // three corners remain. Under MM_TEXT, a box 100 wide and 20 high at (0, 0) with escapement
    // 900 has corners at (0, -100), (20, -100) and (20, 0), giving left 0, top -100, right 20,
    // bottom 0.
    const double corners[3][2] = {{double(out.right), double(out.top)},
                                  {double(out.right), double(out.bottom)},
                                  {double(out.left), double(out.bottom)}};
    for (const auto& p : corners) {
        const double dx = p[0] - x0, dy = p[1] - y0;
        const double x = x0 + dx * c - dy * s, y = y0 + dx * s + dy * c;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Keep the rectangle's orientation: in MM_HIMETRIC top lies above bottom numerically.
    if (scaleY_ < 0)
        std::swap(minY, maxY);
    return RECT{Saturate(minX), Saturate(minY), Saturate(maxX), Saturate(maxY)};
}

void TWinCanvas::InternalWriteTextHints(const TTextHints* hints) {
    if (!hints)
        return;
    ApplyColours();
    const int previous = SetMapMode(dc_, MM_HIMETRIC);
    // Hints are positions in HIMETRIC, whatever the context's own mode.
    for (const TTextHint& hint : *hints) {
        // One byte is written per hint; higher bits of the code are dropped.
        const char c = char(hint.ch & 0xFF);
        // The fixed scales 1 and -1 match the mode set above; scaleX_ and scaleY_ would be wrong
        // here on an MM_TEXT canvas.
        TextOutA(dc_, ToLogicalCoord(hint.x, 1.0), ToLogicalCoord(hint.y, -1.0), &c, 1);
    }
    if (previous)
        SetMapMode(dc_, previous);
}

void TWinCanvas::InternalLine(const TRect& fromTo) {
    // The width is in logical units: 3 pixels under MM_TEXT, 0.03 mm under MM_HIMETRIC.
    HPEN pen = CreatePen(PS_SOLID, 3, textColor_);
    HGDIOBJ previous = SelectObject(dc_, pen);
    const POINT a = ToLogical(fromTo.p1), b = ToLogical(fromTo.p2);
    MoveToEx(dc_, a.x, a.y, nullptr);
    LineTo(dc_, b.x, b.y);
    // The pen must be selected out before it is deleted, since GDI does not delete an object that
    // is still in use by a context.
    SelectObject(dc_, previous);
    DeleteObject(pen);
    if (CanvasLog) {
        ClassicLocaleScope classic(*CanvasLog);
        *CanvasLog << "INTERNAL - LINE FROM=(" << a.x << ", " << a.y << ") TO=(" << b.x << ", " << b.y << ")"
                   << std::endl;
    }
}

void TWinCanvas::InternalRectangleFill(const TRect& rect, double fillType) {
    HPEN pen = CreatePen(PS_SOLID, 3, textColor_);
    HBRUSH brush;
    // The fraction is dropped, so 2.9 selects the cross hatch. Values outside 1 to 6, and NaN,
    // match no case and give a solid fill.
    const double kind = std::trunc(fillType);
    const int hatch = kind == 1   ? HS_BDIAGONAL
                      : kind == 2 ? HS_CROSS
                      : kind == 3 ? HS_DIAGCROSS
                      : kind == 4 ? HS_FDIAGONAL
                      : kind == 5 ? HS_HORIZONTAL
                      : kind == 6 ? HS_VERTICAL
                                  : -1;
    brush = hatch >= 0 ? CreateHatchBrush(hatch, textColor_) : CreateSolidBrush(textColor_);
    HGDIOBJ oldPen = SelectObject(dc_, pen);
    HGDIOBJ oldBrush = SelectObject(dc_, brush);
    const RECT r = ToLogicalRect(rect);
    ::Rectangle(dc_, r.left, r.top, r.right, r.bottom);
    SelectObject(dc_, oldBrush);
    SelectObject(dc_, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// The context's own stack and saved_ grow and shrink together, so each push needs one matching
// pop.
void TWinCanvas::InternalPushState() {
    SaveDC(dc_);
    saved_.push_back(SavedColours{textColor_, bgColor_, bgMode_});
}

void TWinCanvas::InternalPopState() {
    RestoreDC(dc_, -1);
    // The canvas's own colours, not the context's: a colour set since the push reached no context yet.
    if (!saved_.empty()) {
        textColor_ = saved_.back().text;
        bgColor_ = saved_.back().background;
        bgMode_ = saved_.back().mode;
        saved_.pop_back();
    }
}

TRect TWinCanvas::InternalWriteRTF(const TRect& rect, const char* file, int, int startCharId,
                                   int* lastCharId) {
    TR2DTTextFile* entry = rtf_.Get(file ? file : "");
    if (!entry) {
        // Reporting the start position as the last one tells the caller that no characters were
        // laid out.
        if (lastCharId)
            *lastCharId = startCharId;
        return TRect();
    }
    const int previous = SetMapMode(dc_, MM_HIMETRIC);
    TRect used;
    {
        // The inner scope makes the glyph canvas put back the font and alignment before the
        // mapping mode changes. Offsets of 0 and a scale of 1 suit MM_HIMETRIC, where the glyph
        // canvas itself negates y.
        TDTCanvasWin32 glyphs(dc_, 0, 0, 1.0f);
        // RTF text is drawn whether the pen is up or down.
        used = LayOutRtfBlock(entry->DTText(), rect, startCharId, IsOutputEnabled() ? &glyphs : nullptr,
                              lastCharId);
    }
    if (previous)
        SetMapMode(dc_, previous);
    return used;
}

TRect TWinCanvas::InternalWriteBarCode(const TVector& position, int codeType, const char* text, int options,
                                       int moduleWidth, double ratio, int barHeight, int interSpace,
                                       int rotation, int fontHeight) {
    const int previous = SetMapMode(dc_, MM_HIMETRIC);
    TRect result;
    {
        // The barcode canvas sets its own mode for each operation and returns to this one in
        // between. Its scope ends before the mode is put back, so its font is already released by
        // then.
        TBCCanvasWin32 bc(dc_);
        result = DrawBarCode(*this, &bc, position, codeType, text, options, moduleWidth, ratio, barHeight,
                             interSpace, rotation, fontHeight);
    }
    if (previous)
        SetMapMode(dc_, previous);
    return result;
}

void TWinCanvas::InternalPaintBitmap(const char* file, const TRect& rect) {
    const RECT r = ToLogicalRect(rect);
    // The TRect here merely carries the rectangle and holds logical units, not canvas units.
    bitmaps_.Draw(file, GetAttachments(), dc_, TRect(r.left, r.top, r.right, r.bottom));
}

TVector TWinCanvas::InternalGetBitmapSize(const char* file) {
    int width = -1, height = -1;
    bitmaps_.GetSize(file, GetAttachments(), dc_, &width, &height);
    // If either side is unknown both are reported as -1, so a caller can test just one of them.
    if (width < 0 || height < 0)
        return TVector(-1, -1);
    return TVector(width, height);
}

void TWinCanvas::InternalPaintOLE(const char* file, const TRect& rect, const TVector& origin, double scaleX,
                                  double scaleY) {
    const RECT r = ToLogicalRect(rect);
    const POINT o = ToLogical(origin);
    // Two pairs of scales are passed: scaleX_ and scaleY_ convert canvas units for this context,
    // while scaleX and scaleY are the caller's own.
    ole_->Draw(file, dc_, scaleX_, scaleY_, r, o, scaleX, scaleY);
}

TVector TWinCanvas::InternalGetOLESize(const char* file) {
    return ole_->GetSize(file);
}

void TWinCanvas::InternalSetFont(int style, const char* face, int size, int escapement) {
    TStr faceName(face ? face : "");
    // A null face keeps the current one. Just in this branch does a negative size mean "keep the
    // current size"; with a face given and no fstAddToCurrent it goes on as a negative height.
    if (!face || (style & fstAddToCurrent)) {
        int currentStyle = 0, currentSize = 0;
        TStr currentFace;
        GetFont(currentStyle, currentFace, currentSize);
        if (!face)
            faceName = currentFace.IsNull() ? TStr("") : currentFace;
        if (size < 0)
            size = currentSize;
        // The new style bits are added to the current ones, and bits above the low eight are
        // dropped. Without fstAddToCurrent the new style replaces the old one, even when the face
        // is kept.
        if (style & fstAddToCurrent)
            style = (style & 0xFF) | (currentStyle & 0xFF);
    }
    // The sign of scaleY_ must not leak into the height, because GDI reads a positive height as
    // the cell height and a negative one as the character height. At 96 dpi a size of 500 gives 18
    // and -500 gives -18.
    const int32_t magnitude = int32_t(std::fabs(std::trunc(double(size) * scaleY_)));
    const int height = size < 0 ? -magnitude : magnitude;
    if (CanvasLog) {
        ClassicLocaleScope classic(*CanvasLog);
        *CanvasLog << "FixFontSize UserSize=" << size << " Calculated=" << height << " MultY=" << scaleY_
                   << std::endl;
    }
    HFONT font =
        fonts_.GetFont(dc_, height, 0, escapement, 0, (style & fstItalic) != 0, (style & fstUnderline) != 0,
                       (style & fstBold) ? FW_BOLD : FW_NORMAL, faceName.c_str());
    // The font belongs to the cache and is not deleted here. If none could be made, the current
    // font stays selected.
    if (font)
        SelectObject(dc_, font);
}

namespace {

bool IsStockFont(HGDIOBJ font) {
    for (int index : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                      SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT})
        if (font == GetStockObject(index))
            return true;
    return false;
}

} // namespace

void TWinCanvas::InternalGetFont(int& style, TStr& face, int& size) {
    const HGDIOBJ current = GetCurrentObject(dc_, OBJ_FONT);
    LOGFONTA font{};
    GetObjectA(current, sizeof font, &font);
    // A stock font's LOGFONT counts pixels of a 96-dpi screen, while the context draws it at the same
    // size in points on every device: its height in this context's units is the one the context
    // measures, so that a face set on top of the default font keeps the size that was drawn.
    TEXTMETRICA metrics{};
    if (IsStockFont(current) && GetTextMetricsA(dc_, &metrics))
        font.lfHeight = metrics.tmHeight;
    // Weights above 500 count as bold, so a semi-bold font selected by other code is reported as
    // bold too.
    style = (font.lfItalic ? fstItalic : 0) | (font.lfWeight > FW_MEDIUM ? fstBold : 0) |
            (font.lfUnderline ? fstUnderline : 0);
    // The length is bounded because a name that fills the whole array might have no terminating
    // NUL.
    face = TStr(std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)).c_str());
    // This reverses the conversion in InternalSetFont and keeps the sign. A stock font measuring
    // 16 pixels at 96 dpi is reported as 423.
    const int32_t magnitude = int32_t(std::fabs(std::trunc(double(font.lfHeight) / scaleY_)));
    size = font.lfHeight < 0 ? -magnitude : magnitude;
}

void TWinCanvas::InternalSetColor(int red, int green, int blue) {
    // The colour is just stored; text takes it at the next ApplyColours, lines and fills when they
    // create their pen.
    textColor_ = RGB(red, green, blue);
}

void TWinCanvas::InternalSetBgColor(int red, int green, int blue) {
    bgColor_ = RGB(red, green, blue);
}

void TWinCanvas::InternalSetBgColorActive(bool active) {
    // Opaque mode paints bgColor_ behind the characters, while transparent mode leaves what is
    // already there.
    bgMode_ = active ? OPAQUE : TRANSPARENT;
}
