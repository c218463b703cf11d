/*
 * Records a page while passing it on: each drawing or state-changing call appends a record, fills
 * it from the arguments and forwards the call to the recording target, whose result goes back to
 * the caller. Queries and the output switch are forwarded without a record. The records lie one
 * after another in the page's arena, and ForEachRecord is the one walk over them, used for
 * playback, dump, lookup and deletion. Texts and hints may share storage, so the order in which a
 * record's fields are kept matters.
 */
#include "canvas/TCanvasRec.h"

#include "core/TExBase.h"
#include "core/TKeyTable.h"
#include "core/TraceState.h"

#include <cstring>
#include <ostream>

// ---- TCanvasRecBase ------------------------------------------------------------------------------------

TCanvasRecBase::TCanvasRecBase(TKeyTable* keys, TCanvas* target, TAttachmentList* attachments)
    : TCanvas(keys, attachments), target_(target) {}

// Forwarding goes through this check, so a page whose target is gone throws instead of following a
// null pointer. Playback and Dump do not come here and still work on such a page.
TCanvas* TCanvasRecBase::RecordingTarget() const {
    if (!target_)
        throw TExBase("page is play-only: its recording device is gone");
    return target_;
}

TCanvasRecBase::~TCanvasRecBase() {
    DeleteRecords();
}

// Walks the arena's spans in recording order until f returns false. Records differ in size, so
// each step is computed from the record's kind; it must equal the space the record was given, or
// the next pointer lands inside a record. After a stop the remaining spans are still offered, but
// go keeps the loop from entering them.
template <class F> void TCanvasRecBase::ForEachRecord(F f) const {
    bool go = true;
    arena_.ForEachRecordSpan([&](char* at, char* end) {
        while (go && at < end) {
            TRec* rec = std::launder(reinterpret_cast<TRec*>(at));
            at += TRecArena::RecordBytes(TRecSize(rec->Kind())); // read before f: f may destroy it
            go = f(rec);
        }
    });
}

// Counts from the first record at every call, so the cost grows with i. For i = 2 the first two
// records are passed over and the third is returned; a negative i or one past the end gives null.
TRec* TCanvasRecBase::Record(int i) const {
    TRec* found = nullptr;
    int k = 0;
    ForEachRecord([&](TRec* rec) {
        if (k++ == i)
            found = rec;
        return !found;
    });
    return found;
}

void TCanvasRecBase::DeleteRecords() {
    ForEachRecord([](TRec* rec) {
        rec->~TRec(); // its memory is the page's
        return true;
    });
    count_ = 0;
    // The remembered face belongs to a record just destroyed; left set, it would make the next
    // KeepRepeated compare against characters that are gone.
    lastRepeated_ = nullptr;
    arena_.Release();
}

// When the hints already hold the same characters, the field points at them instead of keeping a
// second copy. This must run after KeepHints, which moves the hints' storage and would leave an
// earlier pointer behind.
void TCanvasRecBase::KeepText(TRecText& field, const char* text, const TTextHints& hints) {
    const char* chars = hints.SingleByteText();
    if (text && chars && std::strcmp(chars, text) == 0)
        field.Share(chars);
    else
        Keep(field, text);
}

// Compares with the last kept text only: the faces A, A, B, A are kept, shared, kept and kept
// again. A null text is neither matched nor remembered, so A, null, A still shares the last one.
void TCanvasRecBase::KeepRepeated(TRecText& field, const char* text) {
    if (text && lastRepeated_ && std::strcmp(text, lastRepeated_) == 0) {
        field.Share(lastRepeated_);
        return;
    }
    Keep(field, text);
    if (text)
        lastRepeated_ = field.c_str();
}

// Moves the hints' storage into the page's arena, where it lasts as long as the records do. Hints
// that need no storage are cleared instead, so no empty block is allocated.
void TCanvasRecBase::KeepHints(TTextHints& hints) {
    if (const size_t bytes = hints.StorageBytes())
        hints.MoveStorageTo(arena_.Allocate(bytes, alignof(int32_t)));
    else
        hints.Clear();
}

void TCanvasRecBase::Dump(std::ostream& out) {
    ForEachRecord([&](TRec* rec) {
        rec->Print(out);
        out << '\n';
        return true;
    });
}

// Plays the records in recording order on the given canvas, not on the recording target. The
// canvas is not reset first: its current state is where the page starts.
void TCanvasRecBase::Playback(TCanvas* canvas) {
    if (std::ostream* log = CanvasLog)
        *log << "\nPLAYBACK STARTED\n" << std::endl;
    ForEachRecord([&](TRec* rec) {
        rec->Play(canvas);
        return true;
    });
    if (std::ostream* log = CanvasLog)
        *log << "PLAYBACK TERMINATED\n" << std::endl;
}

// ---- recorded and passed on ----------------------------------------------------------------------------

TRect TCanvasRec::WriteText(const TRect& rect, const char* text, int constraints, TTextHints*) {
    auto* r = Append<TRecWriteText>();
    r->Rect = rect;
    r->Constraints = constraints;
    // The text is kept once the hints are there, so that it may share their characters.
    TRect used;
    try {
        // The target fills the record's own hints; the hints argument of the caller is not used.
        used = RecordingTarget()->WriteText(rect, text, constraints, &r->Hints);
    } catch (...) {
        // The record is already on the page when the target throws, so it is given its text before
        // the exception goes on.
        Keep(r->Text, text);
        throw;
    }
    KeepHints(r->Hints);
    KeepText(r->Text, text, r->Hints);
    // Read after the target's WriteText, which is what moves the cursor.
    r->CursorAfter = RecordingTarget()->GetCursor();
    return used;
}

void TCanvasRec::WriteTextHints(const TTextHints* hints) {
    auto* r = Append<TRecWriteTextHints>();
    if (hints) {
        // The caller's hints are copied before KeepHints moves storage, so the caller's object
        // stays intact. With null the record's hints stay as constructed, and the target still
        // receives the null.
        r->Hints.Assign(*hints);
        KeepHints(r->Hints);
    }
    RecordingTarget()->WriteTextHints(hints);
}

TRect TCanvasRec::WriteGlobalKey(const TRect& rect, const char* key, int constraints, TTextHints*) {
    auto* r = Append<TRecWriteGlobalKey>();
    r->Rect = rect;
    Keep(r->Key, key);
    r->Constraints = constraints;
    // The target resolves the key in its own table: that value is what its hints will show.
    const TKeyTable* keys = RecordingTarget()->GetKeyTable();
    // Both the key and its value at recording time are kept, so a later change in the table does
    // not alter what the record says was written.
    Keep(r->Value, keys ? keys->Get(r->Key.c_str()) : "");
    const TRect used = RecordingTarget()->WriteGlobalKey(rect, key, constraints, &r->Hints);
    KeepHints(r->Hints);
    r->CursorAfter = RecordingTarget()->GetCursor();
    return used;
}

TRect TCanvasRec::WriteRTF(const TRect& rect, const char* file, int constraints, int startCharId,
                           int* lastCharId) {
    auto* r = Append<TRecWriteRTF>();
    r->Rect = rect;
    Keep(r->FileName, file);
    r->Constraints = constraints;
    r->StartCharId = startCharId;
    r->LastCharId = lastCharId ? *lastCharId : -1;
    return RecordingTarget()->WriteRTF(rect, file, constraints, startCharId, lastCharId);
}

TRect TCanvasRec::WriteBarCode(const TVector& position, int codeType, const char* text, int options,
                               int moduleWidth, double ratio, int barHeight, int interSpace, int rotation,
                               int fontHeight) {
    auto* r = Append<TRecWriteBarCode>();
    r->Position = position;
    r->CodeType = codeType;
    Keep(r->Text, text);
    r->Options = options;
    r->ModuleWidth = moduleWidth;
    r->Ratio = ratio;
    r->BarHeight = barHeight;
    r->InterSpace = interSpace;
    r->Rotation = rotation;
    r->FontHeight = fontHeight;
    return RecordingTarget()->WriteBarCode(position, codeType, text, options, moduleWidth, ratio, barHeight,
                                           interSpace, rotation, fontHeight);
}

// The record carries no data: neither the line height nor the returned y is kept.
int TCanvasRec::NewLine() {
    Append<TRecNewLine>();
    return RecordingTarget()->NewLine();
}

void TCanvasRec::Line(int fromX, int fromY, int toX, int toY) {
    auto* r = Append<TRecLine>();
    r->FromX = fromX;
    r->FromY = fromY;
    r->ToX = toX;
    r->ToY = toY;
    RecordingTarget()->Line(fromX, fromY, toX, toY);
}

void TCanvasRec::Rectangle(const TRect& rect) {
    // One record stands for the whole rectangle. A target that splits it into lines calls its own
    // Line, so those lines are not recorded here.
    Append<TRecRectangle>()->Rect = rect;
    RecordingTarget()->Rectangle(rect);
}

void TCanvasRec::RectangleFill(const TRect& rect, double fillType) {
    auto* r = Append<TRecRectangleFill>();
    r->Rect = rect;
    r->FillType = fillType;
    RecordingTarget()->RectangleFill(rect, fillType);
}

void TCanvasRec::PaintBitmap(const char* file, const TRect& rect) {
    auto* r = Append<TRecPaintBitmap>();
    // Only the file name is recorded, not the picture.
    Keep(r->FileName, file);
    r->Rect = rect;
    RecordingTarget()->PaintBitmap(file, rect);
}

void TCanvasRec::PaintOLE(const char* file, const TRect& rect, const TVector& origin, double scaleX,
                          double scaleY) {
    auto* r = Append<TRecPaintOLE>();
    Keep(r->FileName, file);
    r->Rect = rect;
    r->Origin = origin;
    r->ScaleX = scaleX;
    r->ScaleY = scaleY;
    RecordingTarget()->PaintOLE(file, rect, origin, scaleX, scaleY);
}

void TCanvasRec::PenUp() {
    Append<TRecPenUp>();
    RecordingTarget()->PenUp();
}

void TCanvasRec::PenDown() {
    Append<TRecPenDown>();
    RecordingTarget()->PenDown();
}

void TCanvasRec::GhostOn() {
    Append<TRecGhostOn>();
    RecordingTarget()->GhostOn();
}

void TCanvasRec::GhostOff() {
    Append<TRecGhostOff>();
    RecordingTarget()->GhostOff();
}

void TCanvasRec::SetOrigin(const TVector& origin, int resetCursor) {
    auto* r = Append<TRecSetOrigin>();
    r->Origin = origin;
    r->ResetCursor = resetCursor;
    RecordingTarget()->SetOrigin(origin, resetCursor);
}

void TCanvasRec::MoveOrigin(const TVector& displacement, int resetCursor) {
    auto* r = Append<TRecMoveOrigin>();
    r->Displacement = displacement;
    r->ResetCursor = resetCursor;
    RecordingTarget()->MoveOrigin(displacement, resetCursor);
}

void TCanvasRec::PushState() {
    Append<TRecPushState>();
    RecordingTarget()->PushState();
}

void TCanvasRec::PopState() {
    // Recorded whether or not the target carries it out; TCanvasActive, for one, refuses to pop
    // its bottom state without reporting it to the caller.
    Append<TRecPopState>();
    RecordingTarget()->PopState();
}

void TCanvasRec::SetCursor(const TVector& point) {
    Append<TRecSetCursor>()->Point = point;
    RecordingTarget()->SetCursor(point);
}

void TCanvasRec::SetFont(int style, const char* face, int size, int escapement) {
    auto* r = Append<TRecSetFont>();
    // The style bits are kept as given, not merged, so fstAddToCurrent in the record still refers
    // to whatever style is current when it is played.
    r->Style = style;
    KeepRepeated(r->FaceName, face); // null stays null
    r->Size = size;
    r->Escapement = escapement;
    RecordingTarget()->SetFont(style, face, size, escapement);
}

void TCanvasRec::SetColor(int red, int green, int blue) {
    auto* r = Append<TRecSetColor>();
    r->Red = red;
    r->Green = green;
    r->Blue = blue;
    RecordingTarget()->SetColor(red, green, blue);
}

void TCanvasRec::SetBgColor(int red, int green, int blue) {
    auto* r = Append<TRecSetBgColor>();
    r->Red = red;
    r->Green = green;
    r->Blue = blue;
    RecordingTarget()->SetBgColor(red, green, blue);
}

void TCanvasRec::SetBgColorActive(bool active) {
    Append<TRecSetBgColorActive>()->Active = active;
    RecordingTarget()->SetBgColorActive(active);
}

// ---- passed on only ------------------------------------------------------------------------------------

TVector TCanvasRec::GetOLESize(const char* file) {
    return RecordingTarget()->GetOLESize(file);
}
TVector TCanvasRec::GetBitmapSize(const char* file) {
    return RecordingTarget()->GetBitmapSize(file);
}
bool TCanvasRec::IsPenDown() {
    return RecordingTarget()->IsPenDown();
}
bool TCanvasRec::IsGhostOff() {
    return RecordingTarget()->IsGhostOff();
}
// The state belongs to the target, so the pointer lasts only as long as the target keeps that
// state.
TCanvasState* TCanvasRec::GetState() {
    return RecordingTarget()->GetState();
}
TVector TCanvasRec::GetCursor() {
    return RecordingTarget()->GetCursor();
}
// Not recorded, so a page holds the same records whether it was made with output on or off, and
// the canvas it is played on keeps its own setting.
void TCanvasRec::EnableOutput() {
    RecordingTarget()->EnableOutput();
}
void TCanvasRec::DisableOutput() {
    RecordingTarget()->DisableOutput();
}
void TCanvasRec::GetFont(int& style, TStr& face, int& size) {
    RecordingTarget()->GetFont(style, face, size);
}
TRect* TCanvasRec::GetOccupation() {
    return RecordingTarget()->GetOccupation();
}
int TCanvasRec::LineHeight() {
    return RecordingTarget()->LineHeight();
}

void TCanvasRec::Reset() {
    // A missing target is accepted here, unlike in the other forwarded calls, so a play-only page
    // can still be emptied. The target is reset first; if that throws, the records stay.
    if (target_)
        RecordingTarget()->Reset();
    DeleteRecords();
}
