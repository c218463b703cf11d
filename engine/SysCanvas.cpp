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

// How every canvas built-in starts. The canvas is checked before TSysArgs reads the argument count, so a
// call made where the engine gives no canvas fails the same way whatever it passed.
struct TCanvasCall {
    explicit TCanvasCall(TEnvironment& env) : canvas(CanvasOf(env)), a(env) {}
    TCanvas& canvas; // declared first: initialised, and so checked, first
    TSysArgs a;
};

// The shapes that several built-ins share; arguments are read in call order, so a missing or ill-typed
// argument is reported at the first place it occurs.

template <void (TCanvas::*Op)()> void RunPlain(TEnvironment& env) {
    TCanvasCall call(env);
    (call.canvas.*Op)();
}

template <bool (TCanvas::*Query)()> void AnswerTruth(TEnvironment& env) {
    TCanvasCall call(env);
    call.a.ResultTruth((call.canvas.*Query)());
}

// (S file) -> P
template <TVector (TCanvas::*Query)(const char*)> void AnswerFileSize(TEnvironment& env) {
    TCanvasCall call(env);
    call.a.Result(TValue((call.canvas.*Query)(call.a.Text(0))));
}

using TTextWrite = TRect (TCanvas::*)(const TRect&, const char*, int, TTextHints*);

// (R rect, S text, N constraints) -> R
template <TTextWrite Write> void WriteFormatted(TEnvironment& env) {
    TCanvasCall call(env);
    const TRect rect = call.a.Rect(0);
    const char* text = call.a.Text(1);
    const int constraints = call.a.Int(2);
    call.a.Result(TValue((call.canvas.*Write)(rect, text, constraints, nullptr)));
}

// (S text) -> R: one line at the cursor, after which the cursor stands at the end of the text.
template <TTextWrite Write> void WriteAtCursor(TEnvironment& env) {
    TCanvasCall call(env);
    const char* text = call.a.Text(0);
    call.a.Result(TValue((call.canvas.*Write)(kCursorTextRect, text, kCursorTextConstraints, nullptr)));
}

// (N style, S face, N size) and, with escapement, (..., N escapement). The face is passed as given: an
// empty text names a face, it does not keep the current one (only CanvasSetStyle does that).
void SetFontFrom(TEnvironment& env, bool withEscapement) {
    TCanvasCall call(env);
    const int style = call.a.Int(0);
    const char* face = call.a.Text(1);
    const int size = call.a.Int(2);
    const int escapement = withEscapement ? call.a.Int(3) : 0;
    call.canvas.SetFont(style, face, size, escapement);
}

struct TColour {
    int red, green, blue;
};

// Red in bits 16..23, green in 8..15, blue in 0..7 of the value truncated to an integer. A colour is a
// bit field, so a value of 2^31 or more keeps the low 32 bits of its truncation (TSysArgs::Mask64) like
// the flag masks, instead of saturating to white.
TColour ColourOf(int32_t n) {
    const uint32_t u = static_cast<uint32_t>(n);
    return {static_cast<int>((u >> 16) & 0xFFu), static_cast<int>((u >> 8) & 0xFFu),
            static_cast<int>(u & 0xFFu)};
}

} // namespace

void SysCanvasWriteTextFmt(TEnvironment& env) {
    WriteFormatted<&TCanvas::WriteText>(env);
}

void SysCanvasWriteText(TEnvironment& env) {
    WriteAtCursor<&TCanvas::WriteText>(env);
}

void SysCanvasWriteGlobal(TEnvironment& env) {
    WriteAtCursor<&TCanvas::WriteGlobalKey>(env);
}

void SysCanvasWriteGlobaFmt(TEnvironment& env) {
    WriteFormatted<&TCanvas::WriteGlobalKey>(env);
}

void SysCanvasNewLine(TEnvironment& env) {
    TCanvasCall(env).canvas.NewLine(); // the new y is not the method's result
}

void SysCanvasLine(TEnvironment& env) {
    TCanvasCall call(env);
    const TVector from = call.a.Point(0);
    const TVector to = call.a.Point(1);
    if (CanvasLog)
        *CanvasLog << "Line From=" << from << " To=" << to << std::endl;
    call.canvas.Line(from.x, from.y, to.x, to.y);
}

void SysCanvasRectangle(TEnvironment& env) {
    TCanvasCall call(env);
    call.canvas.Rectangle(call.a.Rect(0));
}

void SysCanvasRectangleFill(TEnvironment& env) {
    TCanvasCall call(env);
    const TRect rect = call.a.Rect(0);
    const double fillType = call.a.Numeric(1); // a fill type, not truncated
    call.canvas.RectangleFill(rect, fillType);
}

void SysCanvasBitmap(TEnvironment& env) {
    TCanvasCall call(env);
    const char* file = call.a.Text(0);
    const TRect rect = call.a.Rect(1);
    call.canvas.PaintBitmap(file, rect);
}

void SysCanvasGetBitmapSize(TEnvironment& env) {
    AnswerFileSize<&TCanvas::GetBitmapSize>(env);
}

void SysCanvasOle(TEnvironment& env) {
    TCanvasCall call(env);
    const char* file = call.a.Text(0);
    const TRect rect = call.a.Rect(1);
    const TVector origin = call.a.Point(2);
    const double scaleX = call.a.Numeric(3);
    const double scaleY = call.a.Numeric(4);
    call.canvas.PaintOLE(file, rect, origin, scaleX, scaleY);
}

void SysCanvasGetOleSize(TEnvironment& env) {
    AnswerFileSize<&TCanvas::GetOLESize>(env);
}

void SysCanvasPenUp(TEnvironment& env) {
    RunPlain<&TCanvas::PenUp>(env);
}

void SysCanvasPenDown(TEnvironment& env) {
    RunPlain<&TCanvas::PenDown>(env);
}

void SysCanvasIsPenDown(TEnvironment& env) {
    AnswerTruth<&TCanvas::IsPenDown>(env);
}

void SysCanvasGhostOn(TEnvironment& env) {
    RunPlain<&TCanvas::GhostOn>(env);
}

void SysCanvasGhostOff(TEnvironment& env) {
    RunPlain<&TCanvas::GhostOff>(env);
}

void SysCanvasIsGhostOff(TEnvironment& env) {
    AnswerTruth<&TCanvas::IsGhostOff>(env);
}

void SysCanvasPushState(TEnvironment& env) {
    RunPlain<&TCanvas::PushState>(env);
}

void SysCanvasPopState(TEnvironment& env) {
    RunPlain<&TCanvas::PopState>(env);
}

void SysCanvasSetFont(TEnvironment& env) {
    SetFontFrom(env, false);
}

void SysCanvasSetFontExt(TEnvironment& env) {
    SetFontFrom(env, true);
}

// No face and a negative size keep the current face and size.
void SysCanvasSetStyle(TEnvironment& env) {
    TCanvasCall call(env);
    call.canvas.SetFont(call.a.Int(0), nullptr, -1, 0);
}

void SysCanvasSetColor(TEnvironment& env) {
    TCanvasCall call(env);
    const TColour c = ColourOf(static_cast<int32_t>(call.a.Mask64(0)));
    call.canvas.SetColor(c.red, c.green, c.blue);
}

// A negative colour switches the background off; any other sets it and switches it on.
void SysCanvasSetBgColor(TEnvironment& env) {
    TCanvasCall call(env);
    const int32_t n = static_cast<int32_t>(call.a.Mask64(0));
    if (n < 0) {
        call.canvas.SetBgColorActive(false);
        return;
    }
    const TColour c = ColourOf(n);
    call.canvas.SetBgColor(c.red, c.green, c.blue);
    call.canvas.SetBgColorActive(true);
}

void SysCanvasLineHeight(TEnvironment& env) {
    TCanvasCall call(env);
    call.a.ResultNumber(static_cast<uint32_t>(call.canvas.LineHeight()));
}

void SysCanvasGetCursor(TEnvironment& env) {
    TCanvasCall call(env);
    call.a.Result(TValue(call.canvas.GetCursor()));
}

void SysCanvasSetCursor(TEnvironment& env) {
    TCanvasCall call(env);
    call.canvas.SetCursor(call.a.Point(0));
}

void SysCanvasGetOccupation(TEnvironment& env) {
    TCanvasCall call(env);
    const TRect* occupied = call.canvas.GetOccupation();
    call.a.Result(TValue(occupied ? *occupied : TRect()));
}

// The fifth argument is the caller's variable: it is read (as a Numeric) before anything is drawn and
// receives the id of the last character drawn, so report code can go on from there on the next page.
void SysCanvasWriteRTF(TEnvironment& env) {
    TCanvasCall call(env);
    TSysArgs& a = call.a;
    const TRect rect = a.Rect(0);
    const char* file = a.Text(1);
    const int constraints = a.Int(2);
    const int startCharId = a.Int(3);
    TValue& last = a.Get(4, BasicType::Numeric);
    int lastCharId = last.AsInt();
    const TRect used = call.canvas.WriteRTF(rect, file, constraints, startCharId, &lastCharId);
    a.Result(TValue(used));
    last.SetNumeric(lastCharId);
}

void SysCanvasWriteBarcode(TEnvironment& env) {
    TCanvasCall call(env);
    TSysArgs& a = call.a;
    const TVector position = a.Point(0);
    const int codeType = a.Int(1);
    const char* text = a.Text(2);
    const int options = a.Int(3);
    const int moduleWidth = a.Int(4);
    const double ratio = a.Numeric(5);
    const int barHeight = a.Int(6);
    const int interSpace = a.Int(7);
    const int rotation = a.Int(8);
    const int fontHeight = a.Int(9);
    a.Result(TValue(call.canvas.WriteBarCode(position, codeType, text, options, moduleWidth, ratio, barHeight,
                                             interSpace, rotation, fontHeight)));
}
