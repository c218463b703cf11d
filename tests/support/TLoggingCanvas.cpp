/*
 * A canvas that draws nothing: each Internal call is turned into one line of text and stored, and
 * calls that must answer return sizes taken from the object's own fields. Tests can thus compare
 * the sequence of calls as text and work with predictable measurements. Extents are computed from
 * the given position and a configured size, without looking at fonts or files. The font setter is
 * the one drawing call that also keeps state, which the font getter hands back.
 */
#include "tests/support/TLoggingCanvas.h"

#include "core/TTextHints.h"

#include <cstring>
#include <locale>
#include <sstream>

namespace {

// Multiplies as unsigned because signed overflow is undefined; an oversized product wraps, for
// example 0x40000000 times 4 gives 0.
int32_t Times(int32_t n, int32_t width) {
    return static_cast<int32_t>(static_cast<uint32_t>(n) * static_cast<uint32_t>(width));
}

// x + d, an undefined x staying undefined.
int32_t Advance(int32_t x, int32_t d) {
    return x == BadValue ? BadValue : WrapAdd(x, d);
}

// Each axis is handled alone: an undefined p.x leaves the right edge undefined while the bottom
// edge is still computed.
TRect At(const TVector& p, const TVector& size) {
    return TRect(p.x, p.y, Advance(p.x, size.x), Advance(p.y, size.y));
}

} // namespace

TLoggingCanvas::TLoggingCanvas(TKeyTable* keys, TAttachmentList* attachments)
    : TCanvasActive(keys, attachments) {}

template <class... Parts> void TLoggingCanvas::Log(const Parts&... parts) {
    std::ostringstream line;
    // The classic locale keeps a decimal point and ungrouped digits whatever the global locale is,
    // so expected texts match on every machine.
    line.imbue(std::locale::classic());
    (line << ... << parts);
    calls_.push_back(line.str());
}

std::string TLoggingCanvas::CallsText() const {
    std::string all;
    for (const std::string& call : calls_)
        all += call + "\n";
    return all;
}

// Every byte counts as one cell of charWidth. With p1.x = 100, charWidth = 10 and "abc", the hints
// stand at 100, 110 and 120 and the returned right edge is 130. The rectangle's far corner and the
// constraints are logged but do not limit the result. The cast to unsigned char keeps bytes from
// 0x80 up positive: 0xE9 is pushed as 233.
TRect TLoggingCanvas::InternalWriteText(const TRect& rect, const char* text, int constraints,
                                        TTextHints* hints) {
    Log("InternalWriteText ", rect, " [", text, "] ", constraints);
    int32_t n = static_cast<int32_t>(std::strlen(text));
    if (fillHints && hints) {
        hints->Clear();
        for (int32_t i = 0; i < n; ++i)
            hints->Push(Advance(rect.p1.x, Times(i, charWidth)), rect.p1.y,
                        static_cast<unsigned char>(text[i]));
    }
    return At(rect.p1, TVector(Times(n, charWidth), lineHeight));
}

// The entries are collected first so that the whole list becomes a single logged call; a null list
// logs the bare name.
void TLoggingCanvas::InternalWriteTextHints(const TTextHints* hints) {
    std::ostringstream entries;
    if (hints)
        for (const TTextHint& h : *hints)
            entries << ' ' << TVector(h.x, h.y) << static_cast<char>(h.ch & 0xFF);
    Log("InternalWriteTextHints", entries.str());
}

void TLoggingCanvas::InternalLine(const TRect& fromTo) {
    Log("InternalLine ", fromTo);
}

void TLoggingCanvas::InternalRectangleFill(const TRect& rect, double fillType) {
    Log("InternalRectangleFill ", rect, " ", fillType);
}

// Push and pop are only recorded. The font fields are not saved here, so after a pop
// InternalGetFont still reports the last font set.
void TLoggingCanvas::InternalPushState() {
    Log("InternalPushState");
}

void TLoggingCanvas::InternalPopState() {
    Log("InternalPopState");
}

// lastCharId is written unconditionally and must point to an int.
TRect TLoggingCanvas::InternalWriteRTF(const TRect& rect, const char* file, int constraints, int startCharId,
                                       int* lastCharId) {
    Log("InternalWriteRTF ", rect, " [", file, "] ", constraints, " ", startCharId);
    *lastCharId = rtfLastCharId;
    return At(rect.p1, rtfSize);
}

TRect TLoggingCanvas::InternalWriteBarCode(const TVector& position, int codeType, const char* text,
                                           int options, int moduleWidth, double ratio, int barHeight,
                                           int interSpace, int rotation, int fontHeight) {
    Log("InternalWriteBarCode ", position, " ", codeType, " [", text, "] ", options, " ", moduleWidth, " ",
        ratio, " ", barHeight, " ", interSpace, " ", rotation, " ", fontHeight);
    return At(position, barCodeSize);
}

void TLoggingCanvas::InternalPaintBitmap(const char* file, const TRect& rect) {
    Log("InternalPaintBitmap [", file, "] ", rect);
}

void TLoggingCanvas::InternalPaintOLE(const char* file, const TRect& rect, const TVector& origin,
                                      double scaleX, double scaleY) {
    Log("InternalPaintOLE [", file, "] ", rect, " ", origin, " ", scaleX, " ", scaleY);
}

TVector TLoggingCanvas::InternalGetOLESize(const char* file) {
    Log("InternalGetOLESize [", file, "]");
    return oleSize;
}

TVector TLoggingCanvas::InternalGetBitmapSize(const char* file) {
    Log("InternalGetBitmapSize [", file, "]");
    return bitmapSize;
}

// A null face or a negative size keeps the current one. The style's low byte replaces the old
// style, or is merged into it when fstAddToCurrent is set: a current 1 and a new 2 give 3 with the
// flag and 2 without.
void TLoggingCanvas::InternalSetFont(int style, const char* face, int size, int escapement) {
    Log("InternalSetFont ", style, " ", face ? face : "NULL", " ", size, " ", escapement);
    if (face)
        fontFace = face;
    if (size >= 0)
        fontSize = size;
    fontStyle = (style & fstAddToCurrent) ? (fontStyle | (style & 0xFF)) : (style & 0xFF);
}

void TLoggingCanvas::InternalSetColor(int red, int green, int blue) {
    Log("InternalSetColor ", red, " ", green, " ", blue);
}

void TLoggingCanvas::InternalSetBgColor(int red, int green, int blue) {
    Log("InternalSetBgColor ", red, " ", green, " ", blue);
}

void TLoggingCanvas::InternalSetBgColorActive(bool active) {
    Log("InternalSetBgColorActive ", active ? 1 : 0);
}

void TLoggingCanvas::InternalGetFont(int& style, TStr& face, int& size) {
    Log("InternalGetFont");
    style = fontStyle;
    face = fontFace;
    size = fontSize;
}
