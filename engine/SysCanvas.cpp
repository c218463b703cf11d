// The canvas built-ins: thin mappings from report values onto the operations of the environment's
// canvas. The engine gives a canvas only to PrePrintNode, PostPrintNode and CalcRect (and what they
// call); everywhere else these methods fail before reading any argument.
#include <ostream>

#include "canvas/TCanvas.h"
#include "core/TraceState.h"
#include "engine/SysArgs.h"
#include "engine/SysHandlers.h"

namespace {

constexpr int kCursorTextConstraints = 0x70; // one line, left and top edges from the cursor
const TRect kCursorTextRect(0, 0, 0, 0);

TCanvas& CanvasOf(TEnvironment& env) {
    if (!env.canvas)
        TSysArgs::Reject("no canvas available at this point");
    return *env.canvas;
}

struct TColour {
    int red, green, blue;
};

// Red in bits 16..23, green in 8..15, blue in 0..7 of the value truncated to an integer.
TColour ColourOf(int32_t n) {
    const uint32_t u = static_cast<uint32_t>(n);
    return {static_cast<int>((u >> 16) & 0xFFu), static_cast<int>((u >> 8) & 0xFFu),
            static_cast<int>(u & 0xFFu)};
}

} // namespace

void SysCanvasWriteTextFmt(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const TRect rect = a.Rect(0);
    const char* text = a.Text(1);
    const int constraints = a.Int(2);
    a.Result(TValue(canvas.WriteText(rect, text, constraints, nullptr)));
}

void SysCanvasWriteText(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const char* text = a.Text(0);
    a.Result(TValue(canvas.WriteText(kCursorTextRect, text, kCursorTextConstraints, nullptr)));
}

void SysCanvasWriteGlobal(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const char* key = a.Text(0);
    a.Result(TValue(canvas.WriteGlobalKey(kCursorTextRect, key, kCursorTextConstraints, nullptr)));
}

void SysCanvasWriteGlobaFmt(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const TRect rect = a.Rect(0);
    const char* key = a.Text(1);
    const int constraints = a.Int(2);
    a.Result(TValue(canvas.WriteGlobalKey(rect, key, constraints, nullptr)));
}

void SysCanvasNewLine(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    canvas.NewLine();
}

void SysCanvasLine(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const TVector from = a.Point(0);
    const TVector to = a.Point(1);
    if (CanvasLog)
        *CanvasLog << "Line From=" << from << " To=" << to << std::endl;
    canvas.Line(from.x, from.y, to.x, to.y);
}

void SysCanvasRectangle(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    canvas.Rectangle(a.Rect(0));
}

void SysCanvasRectangleFill(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const TRect rect = a.Rect(0);
    canvas.RectangleFill(rect, a.Numeric(1));
}

void SysCanvasBitmap(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const char* file = a.Text(0);
    canvas.PaintBitmap(file, a.Rect(1));
}

void SysCanvasGetBitmapSize(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    a.Result(TValue(canvas.GetBitmapSize(a.Text(0))));
}

void SysCanvasOle(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const char* file = a.Text(0);
    const TRect rect = a.Rect(1);
    const TVector origin = a.Point(2);
    const double scaleX = a.Numeric(3);
    const double scaleY = a.Numeric(4);
    canvas.PaintOLE(file, rect, origin, scaleX, scaleY);
}

void SysCanvasGetOleSize(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    a.Result(TValue(canvas.GetOLESize(a.Text(0))));
}

void SysCanvasPenUp(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    canvas.PenUp();
}

void SysCanvasPenDown(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    canvas.PenDown();
}

void SysCanvasIsPenDown(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    a.ResultTruth(canvas.IsPenDown());
}

void SysCanvasGhostOn(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    canvas.GhostOn();
}

void SysCanvasGhostOff(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    canvas.GhostOff();
}

void SysCanvasIsGhostOff(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    a.ResultTruth(canvas.IsGhostOff());
}

void SysCanvasPushState(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    canvas.PushState();
}

void SysCanvasPopState(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    canvas.PopState();
}

// The face is passed as given: an empty text names a face, it does not keep the current one.
void SysCanvasSetFont(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const int style = a.Int(0);
    const char* face = a.Text(1);
    const int size = a.Int(2);
    canvas.SetFont(style, face, size, 0);
}

void SysCanvasSetFontExt(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const int style = a.Int(0);
    const char* face = a.Text(1);
    const int size = a.Int(2);
    const int escapement = a.Int(3);
    canvas.SetFont(style, face, size, escapement);
}

// No face and a negative size keep the current face and size.
void SysCanvasSetStyle(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    canvas.SetFont(a.Int(0), nullptr, -1, 0);
}

void SysCanvasSetColor(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const TColour c = ColourOf(a.Int(0));
    canvas.SetColor(c.red, c.green, c.blue);
}

void SysCanvasSetBgColor(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const int32_t n = a.Int(0);
    if (n < 0) {
        canvas.SetBgColorActive(false);
        return;
    }
    const TColour c = ColourOf(n);
    canvas.SetBgColor(c.red, c.green, c.blue);
    canvas.SetBgColorActive(true);
}

void SysCanvasLineHeight(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    a.ResultNumber(static_cast<uint32_t>(canvas.LineHeight()));
}

void SysCanvasGetCursor(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    a.Result(TValue(canvas.GetCursor()));
}

void SysCanvasSetCursor(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    canvas.SetCursor(a.Point(0));
}

void SysCanvasGetOccupation(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const TRect* occupied = canvas.GetOccupation();
    a.Result(TValue(occupied ? *occupied : TRect()));
}

// The fifth argument is the caller's variable: it is read (as a Numeric) before anything is drawn and
// receives the id of the last character drawn, so report code can go on from there on the next page.
void SysCanvasWriteRTF(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const TRect rect = a.Rect(0);
    const TStr file = a.String(1);
    const int constraints = a.Int(2);
    const int startCharId = a.Int(3);
    int lastCharId = a.Int(4);
    const TRect used = canvas.WriteRTF(rect, file.c_str(), constraints, startCharId, &lastCharId);
    a.Result(TValue(used));
    a.Get(4, BasicType::Numeric).SetNumeric(lastCharId);
}

void SysCanvasWriteBarcode(TEnvironment& env) {
    TCanvas& canvas = CanvasOf(env);
    TSysArgs a(env);
    const TVector position = a.Point(0);
    const int codeType = a.Int(1);
    const TStr text = a.String(2);
    const int options = a.Int(3);
    const int moduleWidth = a.Int(4);
    const double ratio = a.Numeric(5);
    const int barHeight = a.Int(6);
    const int interSpace = a.Int(7);
    const int rotation = a.Int(8);
    const int fontHeight = a.Int(9);
    a.Result(TValue(canvas.WriteBarCode(position, codeType, text.c_str(), options, moduleWidth, ratio,
                                        barHeight, interSpace, rotation, fontHeight)));
}
