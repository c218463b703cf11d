#include "canvas/TCanvasActive.h"

#include "core/TKeyTable.h"
#include "core/TTraceBuilder.h"
#include "core/TraceState.h"

#include <ostream>

namespace {

// One line of the canvas trace (CanvasLog), in its spaced form: "Name Key=value ...".
TTraceBuilder CanvasTrace(const char* name) {
    return TTraceBuilder(CanvasLog, TTraceBuilder::Form::Spaced, "", name);
}

// WriteText dereferences its text and the trace streams it, so null has to become "" before either
// happens.
const char* TextOrEmpty(const char* text) {
    return text ? text : "";
}

// Rounds a defined coordinate to the nearest multiple of 10, halves away from zero, so that an extent
// rounds the same way on both sides of the origin. Computed in 64 bits; a result outside int32 (only
// possible within 5 of the limits) rounds toward zero instead. The undefined coordinate stays.
int32_t RoundToTen(int32_t v) {
    if (v == BadValue)
        return v;
    int64_t w = v;
    // Division truncates toward zero, so a negative value is negated, rounded and negated back: 14
    // gives 10, 15 gives 20, -14 gives -10 and -15 gives -20.
    int64_t r = w >= 0 ? (w + 5) / 10 * 10 : -((-w + 5) / 10 * 10);
    // INT32_MAX, 2147483647, rounds to 2147483650, which does not fit; one step back gives
    // 2147483640. The check below does the same at the negative end.
    if (r > INT32_MAX)
        r -= 10;
    if (r < INT32_MIN)
        r += 10;
    return static_cast<int32_t>(r);
}

// The device's page-coordinate result moved back by the origin; an undefined origin coordinate reads as
// -12345 and an undefined result coordinate stays undefined.
int32_t BackByOrigin(int32_t v, int32_t origin) {
    return v == BadValue ? v : WrapSub(v, PlainCoord(origin));
}

} // namespace

// ---- state stack -------------------------------------------------------------------------------------

void TCanvasStateStack::Push(TCanvasState* state) {
    state->next = top_;
    top_ = state;
    ++depth_;
}

void TCanvasStateStack::PopAndDelete() {
    if (!top_)
        return;
    // The link to the state below is read before the delete, since it is stored in the state that
    // goes away.
    TCanvasState* gone = top_;
    top_ = gone->next;
    --depth_;
    delete gone;
}

void TCanvasStateStack::Clear() {
    while (top_)
        PopAndDelete();
}

// ---- construction -----------------------------------------------------------------------------------

TCanvasActive::TCanvasActive(TKeyTable* keys, TAttachmentList* attachments) : TCanvas(keys, attachments) {
    TCanvasActive::Reset();
}

TCanvasActive::~TCanvasActive() = default;

void TCanvasActive::Reset() {
    // The old states go without any InternalPopState call, so whatever a device saved for them is
    // not restored here.
    states_.Clear();
    auto* fresh = new TCanvasState;
    fresh->origin = TVector(0, 0);
    fresh->cursor = TVector(0, 0);
    // The push has to come before PenDown, which writes through Top(). PenDown is needed because a
    // new state starts with the pen up.
    states_.Push(fresh);
    outputEnabled_ = 0;
    PenDown();
}

// ---- coordinates and extent ----------------------------------------------------------------------------

TRect TCanvasActive::ToPage(const TRect& r) const {
    TRect page = r;
    page.Offset(Top().origin);
    return page;
}

// Inverse of ToPage for results. With the origin at (1000,2000), a used rectangle of
// (1500,2500)-(1800,2900) goes back to the caller as (500,500)-(800,900).
TRect TCanvasActive::ResultFromPage(const TRect& r) const {
    const TVector& o = Top().origin;
    return TRect(BackByOrigin(r.p1.x, o.x), BackByOrigin(r.p1.y, o.y), BackByOrigin(r.p2.x, o.x),
                 BackByOrigin(r.p2.y, o.y));
}

// Callers merge only while the pen is down. A rectangle with an undefined coordinate is left out: the
// union would otherwise replace everything drawn so far by it.
void TCanvasActive::MergeExtent(const TRect& pageRect) {
    TCanvasState& s = Top();
    // Ghost mode is tested here rather than in the callers, so drawing goes on as usual and only
    // the extent stands still.
    if (s.ghostOff != 1)
        return;
    TRect r = pageRect;
    r.Offset(s.origin.Negated());
    if (!r.IsValid())
        return;
    s.extent.Union(r);
}

// ---- text ------------------------------------------------------------------------------------------

TRect TCanvasActive::WriteText(const TRect& rect, const char* text, int constraints, TTextHints* hints) {
    text = TextOrEmpty(text);
    CanvasTrace("WriteText")
        .Arg("Rect", rect)
        .Text("Str", text)
        .Arg("Constraints", constraints)
        .Arg("Origin", Top().origin)
        .End();
    TRect result;
    if (*text == '\0') {
        CanvasTrace("WriteText returns").Result(result);
        return result;
    }
    TRect page = ToPage(rect);
    CanvasTrace("WriteText Adjusted").Arg("Rect", page).End();
    if (constraints & cnsCursorX)
        page.p1.x = Top().cursor.x;
    if (constraints & cnsCursorY)
        page.p1.y = Top().cursor.y;

    TRect used = InternalWriteText(page, text, constraints, hints);
    if (Top().penDown == 1)
        MergeExtent(used);
    // The cursor moves whatever the pen: a measuring run must leave it where the drawing run will.
    Top().cursor = (constraints & cnsOneLine) ? TVector(used.p2.x, used.p1.y) : TVector(used.p1.x, used.p2.y);

    CanvasTrace("WriteText InternalWriteText returned").Arg("r", used).End();
    result = ResultFromPage(used);
    CanvasTrace("WriteText Unadjusted").Arg("Rect", result).End();
    CanvasTrace("WriteText returns").Result(result);
    return result;
}

// Hints are dropped unless output is enabled and the pen is down. They change neither cursor nor
// extent, so a measuring run loses nothing by skipping them.
void TCanvasActive::WriteTextHints(const TTextHints* hints) {
    if (hints && outputEnabled_ == 1 && Top().penDown == 1)
        InternalWriteTextHints(hints);
}

// The key is looked up at the time of the call and its value takes the whole WriteText path,
// including trace, extent and cursor. Without a key table the value is empty, so nothing is drawn
// and the cursor stays.
TRect TCanvasActive::WriteGlobalKey(const TRect& rect, const char* key, int constraints, TTextHints* hints) {
    const char* value = GetKeyTable() ? GetKeyTable()->Get(TextOrEmpty(key)) : "";
    return WriteText(rect, value, constraints, hints);
}

TRect TCanvasActive::WriteRTF(const TRect& rect, const char* file, int constraints, int startCharId,
                              int* lastCharId) {
    file = TextOrEmpty(file);
    int ownLast = -1;
    if (!lastCharId)
        lastCharId = &ownLast;
    CanvasTrace("WriteRTF")
        .Arg("Rect", rect)
        .Text("Str", file)
        .Arg("Constraints", constraints)
        .Arg("StartCharId", startCharId)
        .End();
    *lastCharId = -1;
    TRect used = InternalWriteRTF(ToPage(rect), file, constraints, startCharId, lastCharId);
    if (Top().penDown == 1)
        MergeExtent(used);
    TRect result = ResultFromPage(used);
    CanvasTrace("WriteRTF returns").Value(result).Arg("LastCharId", *lastCharId).End();
    return result;
}

TRect TCanvasActive::WriteBarCode(const TVector& position, int codeType, const char* text, int options,
                                  int moduleWidth, double ratio, int barHeight, int interSpace, int rotation,
                                  int fontHeight) {
    text = TextOrEmpty(text);
    {
        TTraceBuilder line = CanvasTrace("WriteBarCode "); // the line has two blanks after the name
        BarCodeTraceItems(line, position, codeType, text, options, moduleWidth, ratio, barHeight, interSpace,
                          rotation, fontHeight)
            .End();
    }
    TVector page = position + Top().origin;
    TRect used = InternalWriteBarCode(page, codeType, text, options, moduleWidth, ratio, barHeight,
                                      interSpace, rotation, fontHeight);
    if (Top().penDown == 1)
        MergeExtent(used);
    TRect result = ResultFromPage(used);
    CanvasTrace("WriteBarCode returns").Result(result);
    return result;
}

int TCanvasActive::NewLine() {
    CanvasTrace("NewLine").End();
    int32_t y = WrapAdd(PlainCoord(Top().cursor.y), LineHeight());
    TCanvasState& s = Top(); // LineHeight belongs to the device: read the top state after it
    s.cursor = TVector(s.origin.x, y);
    return y;
}

// ---- drawing -------------------------------------------------------------------------------------------

void TCanvasActive::Line(int fromX, int fromY, int toX, int toY) {
    TRect fromTo(fromX, fromY, toX, toY); // as given, not normalised
    CanvasTrace("Line").Arg("Rect", fromTo).End();
    TRect page = ToPage(fromTo);
    if (Top().penDown != 1)
        return;
    if (outputEnabled_ == 1)
        InternalLine(page);
    MergeExtent(page);
}

void TCanvasActive::Rectangle(const TRect& rect) {
    CanvasTrace("Rectangle").Arg("Rect", rect).End();
    const TVector& a = rect.p1;
    const TVector& b = rect.p2;
    Line(a.x, a.y, b.x, a.y); // top
    Line(a.x, a.y, a.x, b.y); // left
    Line(b.x, a.y, b.x, b.y); // right
    Line(a.x, b.y, b.x, b.y); // bottom
}

// Follows the order of Line: pen up ends the call, disabled output skips only the device, and the
// extent grows last.
void TCanvasActive::RectangleFill(const TRect& rect, double fillType) {
    TRect page = ToPage(rect);
    if (Top().penDown != 1)
        return;
    if (outputEnabled_ == 1)
        InternalRectangleFill(page, fillType);
    MergeExtent(page);
}

void TCanvasActive::PaintBitmap(const char* file, const TRect& rect) {
    file = TextOrEmpty(file);
    CanvasTrace("PaintBitmap").Arg("FileName", file).Arg("Rect", rect).End();
    TRect page = ToPage(rect);
    if (Top().penDown != 1)
        return;
    if (outputEnabled_ == 1)
        InternalPaintBitmap(file, page);
    MergeExtent(page);
}

void TCanvasActive::PaintOLE(const char* file, const TRect& rect, const TVector& origin, double scaleX,
                             double scaleY) {
    file = TextOrEmpty(file);
    CanvasTrace("PaintOLE")
        .Arg("FileName", file)
        .Arg("Rect", rect)
        .Arg("Origin", origin)
        .Arg("ScalingX", scaleX)
        .Label(" ScalingY", scaleY) // the line has no "=" there
        .End();
    TRect page = ToPage(rect);
    if (Top().penDown != 1)
        return;
    if (outputEnabled_ == 1)
        InternalPaintOLE(file, page, origin, scaleX, scaleY);
    MergeExtent(page);
}

// Size queries go to the device whatever the pen and output settings, so layout can ask for sizes
// during a measuring run.
TVector TCanvasActive::GetOLESize(const char* file) {
    return InternalGetOLESize(TextOrEmpty(file));
}

TVector TCanvasActive::GetBitmapSize(const char* file) {
    return InternalGetBitmapSize(TextOrEmpty(file));
}

// ---- pen, ghost, origin, cursor -------------------------------------------------------------------------

void TCanvasActive::PenUp() {
    // The pen is part of the top state: a PenUp after PushState is undone by the matching
    // PopState.
    Top().penDown = 0;
}
void TCanvasActive::PenDown() {
    Top().penDown = 1;
}
bool TCanvasActive::IsPenDown() {
    return Top().penDown == 1;
}
void TCanvasActive::GhostOn() {
    Top().ghostOff = 0;
}
void TCanvasActive::GhostOff() {
    Top().ghostOff = 1;
}
bool TCanvasActive::IsGhostOff() {
    return Top().ghostOff == 1;
}

// Replaces the origin instead of adding to it. Without resetCursor the cursor keeps its place on
// the page, so its relative value changes: a cursor at page (500,500) reads as (300,400) once the
// origin is (200,100).
void TCanvasActive::SetOrigin(const TVector& origin, int resetCursor) {
    TCanvasState& s = Top();
    s.origin = origin;
    if (resetCursor)
        s.cursor = s.origin;
}

// Adds to the current origin, so successive moves accumulate until SetOrigin or PopState.
void TCanvasActive::MoveOrigin(const TVector& displacement, int resetCursor) {
    TCanvasState& s = Top();
    s.origin = s.origin + displacement;
    if (resetCursor)
        s.cursor = s.origin;
}

// The pointer leads to the live top state, which PopState and Reset delete; it must not be kept
// across them.
TCanvasState* TCanvasActive::GetState() {
    return states_.Top();
}

TVector TCanvasActive::GetCursor() {
    return Top().cursor - Top().origin;
}

void TCanvasActive::SetCursor(const TVector& point) {
    Top().cursor = point + Top().origin;
}

// ---- state stack ----------------------------------------------------------------------------------------

void TCanvasActive::PushState() {
    const TCanvasState& below = Top();
    auto* s = new TCanvasState;
    s->origin = below.origin;
    // The cursor starts at the origin, not at the cursor below, and the extent starts afresh. The
    // lower state keeps its own cursor and extent, which are current again after PopState.
    s->cursor = below.origin;
    s->penDown = below.penDown;
    s->ghostOff = below.ghostOff;
    states_.Push(s);
    InternalPushState();
}

// Report code reaches this through CanvasPopState, so an unbalanced pop must not empty the stack (every
// operation works on the top state). The device's state is left alone as well: its saves and restores
// stay paired with ours.
void TCanvasActive::PopState() {
    if (states_.Depth() <= 1) {
        CanvasTrace("PopState refused: only the bottom state is left").End();
        return;
    }
    states_.PopAndDelete(); // the popped extent is dropped, not merged below
    InternalPopState();
}

// The flag is not part of a state, so it holds across PushState and PopState until DisableOutput
// or Reset.
void TCanvasActive::EnableOutput() {
    outputEnabled_ = 1;
}
void TCanvasActive::DisableOutput() {
    outputEnabled_ = 0;
}

// ---- font and colours -----------------------------------------------------------------------------------

void TCanvasActive::SetFont(int style, const char* face, int size, int escapement) {
    CanvasTrace("SetFont")
        .Arg("Style", style)
        .Arg("FaceName", face ? face : "NULL")
        .Arg("Size", size)
        .Arg("Escapement", escapement)
        .End();
    InternalSetFont(style, face, size, escapement);
    if (style & fstEmbed)
        FontsToEmbed.Insert(FontEmbedKey(face));
}

void TCanvasActive::SetColor(int red, int green, int blue) {
    CanvasTrace("SetColor").Arg("Red", red).Arg("Green", green).Arg("Blue", blue).End();
    InternalSetColor(red, green, blue);
}

void TCanvasActive::SetBgColor(int red, int green, int blue) {
    CanvasTrace("SetBgColor").Arg("Red", red).Arg("Green", green).Arg("Blue", blue).End();
    InternalSetBgColor(red, green, blue);
}

void TCanvasActive::SetBgColorActive(bool active) {
    CanvasTrace("SetBgColorActive").Arg("Active", active ? 1 : 0).End();
    InternalSetBgColorActive(active);
}

void TCanvasActive::GetFont(int& style, TStr& face, int& size) {
    InternalGetFont(style, face, size);
}

// ---- occupation -----------------------------------------------------------------------------------------

TRect* TCanvasActive::GetOccupation() {
    // Rounds the stored extent itself, not a copy, so later merges build on the rounded edges. An
    // extent of (12,-15)-(104,996) becomes (10,-20)-(100,1000), and a second call changes nothing.
    // The pointer is good only while this state exists.
    TRect& e = Top().extent;
    e.p1.x = RoundToTen(e.p1.x);
    e.p1.y = RoundToTen(e.p1.y);
    e.p2.x = RoundToTen(e.p2.x);
    e.p2.y = RoundToTen(e.p2.y);
    return &e;
}
