// Play and Print of every record kind of canvas/CanvasRecords.def, in its order: what each record does
// on the canvas played on, and its dump text (no newline). The fields are the record's own members.
#include "canvas/TCanvasRecords.h"

#include <ostream>

#include "canvas/TCanvas.h"
#include "core/TKeyTable.h"

namespace {

// Helpers shared by the Play and Print functions below.

// "(" x "," y ")-[" character "]" per entry, separated by blanks; the character is the code's low byte.
void PrintHints(std::ostream& o, const TTextHints& hints) {
    // Empty before the first entry and a blank from then on, so blanks stand only between entries
    // and an empty list prints nothing.
    const char* separator = "";
    for (const TTextHint& h : hints) {
        // The mask keeps the low byte of the code, so 0x141 prints as 0x41, an "A", and codes that
        // differ only above that byte look alike in a dump.
        o << separator << TVector(h.x, h.y) << "-[" << static_cast<char>(h.ch & 0xFF) << ']';
        separator = " ";
    }
}

// A recorded text drawn from its hints: no layout, then the cursor where the recorded layout left it.
void PlayHints(TCanvas* c, const TTextHints& hints, const TVector& cursorAfter) {
    c->WriteTextHints(&hints);
    // Set after the drawing, so that whatever the hints did to the cursor, the next record starts
    // from the recorded position.
    c->SetCursor(cursorAfter);
}

// On the canvas played on, the key still has the value its hints were made from.
bool HintsMatchKey(TCanvas* c, const TRecText& key, const TRecText& value) {
    // The table comes from the canvas played on, not from the recording, so a value that has
    // changed in between is noticed here.
    const TKeyTable* keys = c->GetKeyTable();
    return value == (keys ? keys->Get(key.c_str()) : "");
}

// A null face and an empty one are different arguments to SetFont; this hands a recorded null on
// as null instead of relying on c_str() for it.
const char* FaceOrNull(const TRecText& face) {
    return face.IsNull() ? nullptr : face.c_str();
}

} // namespace

void TRecWriteText::Play(TCanvas* c) {
    // Both conditions are needed for the short way: a record without hints, or a canvas that does
    // not take them, has the text laid out again in Rect. That call gets null for its hints, and
    // the rectangle it returns is dropped.
    if (Hints.Count() > 0 && c->AcceptsTextHints())
        PlayHints(c, Hints, CursorAfter);
    else
        c->WriteText(Rect, Text.c_str(), Constraints, nullptr);
}
void TRecWriteText::Print(std::ostream& o) const {
    // CursorAfter is left out of the dump, so two records that differ only there print the same.
    o << "WriteText Rect=[" << Rect << "] Str=[" << Text << "] Constraints=[" << Constraints
      << "] TextHints=";
    PrintHints(o, Hints);
}

void TRecWriteTextHints::Play(TCanvas* c) {
    // Played without asking AcceptsTextHints, because this record holds no text that could be laid
    // out instead.
    c->WriteTextHints(&Hints);
}
void TRecWriteTextHints::Print(std::ostream& o) const {
    o << "WriteTextHints TextHints=";
    PrintHints(o, Hints);
}

void TRecWriteGlobalKey::Play(TCanvas* c) {
    // The key is looked up last, only when the hints could be used at all. If the value was "9"
    // while recording and is "10" now, the old hints would draw "9"; WriteGlobalKey is called
    // instead and the canvas lays out the key afresh.
    if (Hints.Count() > 0 && c->AcceptsTextHints() && HintsMatchKey(c, Key, Value))
        PlayHints(c, Hints, CursorAfter);
    else
        c->WriteGlobalKey(Rect, Key.c_str(), Constraints, nullptr);
}
void TRecWriteGlobalKey::Print(std::ostream& o) const {
    // Prints the key but neither the value recorded for it nor the hints.
    o << "WriteGlobalKey Rect=[" << Rect << "] Key=[" << Key << "] Constraints=[" << Constraints << "]";
}

void TRecWriteRTF::Play(TCanvas* c) {
    // The canvas gets the address of the record's own LastCharId, so whatever a playback stores
    // there replaces the recorded number and is what Print shows afterwards.
    c->WriteRTF(Rect, FileName.c_str(), Constraints, StartCharId, &LastCharId);
}
void TRecWriteRTF::Print(std::ostream& o) const {
    o << "WriteRTF Rect=[" << Rect << "] FileName=[" << FileName << "] Constraints=[" << Constraints
      << "] StartCharId=[" << StartCharId << "] LastCharId=[" << LastCharId << "]";
}

void TRecWriteBarCode::Play(TCanvas* c) {
    c->WriteBarCode(Position, CodeType, Text.c_str(), Options, ModuleWidth, Ratio, BarHeight, InterSpace,
                    Rotation, FontHeight);
}
void TRecWriteBarCode::Print(std::ostream& o) const {
    o << "WriteBarCode Position=[" << Position << "] CodeType=[" << CodeType << "] String=[" << Text
      << "] Options=[" << Options << "] ModuleWidth=[" << ModuleWidth << "] Ratio=[" << Ratio
      << "] BarHeight=[" << BarHeight << "] InterSpace=[" << InterSpace << "] Rotation=[" << Rotation
      << "] FontHeight=[" << FontHeight << "]";
}

void TRecNewLine::Play(TCanvas* c) {
    // The result is dropped, since playing makes no layout decisions from it.
    c->NewLine();
}
void TRecNewLine::Print(std::ostream& o) const {
    o << "NewLine";
}

void TRecLine::Play(TCanvas* c) {
    c->Line(FromX, FromY, ToX, ToY);
}
void TRecLine::Print(std::ostream& o) const {
    // The TRect only prints the two end points as one group of four numbers; the record itself
    // keeps them as separate fields.
    o << "Line Rect=[" << TRect(FromX, FromY, ToX, ToY) << "]";
}

void TRecRectangle::Play(TCanvas* c) {
    c->Rectangle(Rect);
}
void TRecRectangle::Print(std::ostream& o) const {
    o << "Rectangle Rect=[" << Rect << "]";
}

void TRecRectangleFill::Play(TCanvas* c) {
    c->RectangleFill(Rect, FillType);
}
void TRecRectangleFill::Print(std::ostream& o) const {
    o << "RectangleFill Rect=[" << Rect << "] FillType=[" << FillType << "]";
}

void TRecPaintBitmap::Play(TCanvas* c) {
    // The record holds the file's name, not its picture, so the file must still be within reach of
    // the canvas when the page is played.
    c->PaintBitmap(FileName.c_str(), Rect);
}
void TRecPaintBitmap::Print(std::ostream& o) const {
    o << "PaintBitmap FileName=[" << FileName << "] Rect=[" << Rect << "]";
}

void TRecPaintOLE::Play(TCanvas* c) {
    c->PaintOLE(FileName.c_str(), Rect, Origin, ScaleX, ScaleY);
}
void TRecPaintOLE::Print(std::ostream& o) const {
    o << "PaintOLE FileName=[" << FileName << "] Rect=[" << Rect << "] Origin=[" << Origin << "] ScalingX=["
      << ScaleX << "] ScalingY=[" << ScaleY << "]";
}

void TRecPenUp::Play(TCanvas* c) {
    c->PenUp();
}
void TRecPenUp::Print(std::ostream& o) const {
    o << "PenUp";
}

void TRecPenDown::Play(TCanvas* c) {
    c->PenDown();
}
void TRecPenDown::Print(std::ostream& o) const {
    o << "PenDown";
}

void TRecGhostOn::Play(TCanvas* c) {
    c->GhostOn();
}
void TRecGhostOn::Print(std::ostream& o) const {
    o << "GhostOn";
}

void TRecGhostOff::Play(TCanvas* c) {
    c->GhostOff();
}
void TRecGhostOff::Print(std::ostream& o) const {
    o << "GhostOff";
}

void TRecSetOrigin::Play(TCanvas* c) {
    c->SetOrigin(Origin, ResetCursor);
}
void TRecSetOrigin::Print(std::ostream& o) const {
    o << "SetOrigin Origin=[" << Origin << "] ResetCursor=[" << ResetCursor << "]";
}

void TRecMoveOrigin::Play(TCanvas* c) {
    // The displacement counts from the origin the canvas has at this moment, so the outcome
    // depends on the origin and state records played before it.
    c->MoveOrigin(Displacement, ResetCursor);
}
void TRecMoveOrigin::Print(std::ostream& o) const {
    o << "MoveOrigin Displacement=[" << Displacement << "] ResetCursor=[" << ResetCursor << "]";
}

void TRecPushState::Play(TCanvas* c) {
    // The saved state is kept by the canvas, not by the record; it meets its PopState only when
    // the records are played in recording order.
    c->PushState();
}
void TRecPushState::Print(std::ostream& o) const {
    o << "PushState";
}

void TRecPopState::Play(TCanvas* c) {
    c->PopState();
}
void TRecPopState::Print(std::ostream& o) const {
    o << "PopState";
}

void TRecSetCursor::Play(TCanvas* c) {
    c->SetCursor(Point);
}
void TRecSetCursor::Print(std::ostream& o) const {
    o << "SetCursor v=[" << Point << "]";
}

void TRecSetFont::Play(TCanvas* c) {
    // FaceName goes through FaceOrNull, so a call recorded with a null face is repeated with null.
    c->SetFont(Style, FaceOrNull(FaceName), Size, Escapement);
}
void TRecSetFont::Print(std::ostream& o) const {
    o << "SetFont Style=[" << Style << "] FaceName=[" << FaceName << "] Size=[" << Size << "] Escapement=["
      << Escapement << "]";
}

void TRecSetColor::Play(TCanvas* c) {
    c->SetColor(Red, Green, Blue);
}
void TRecSetColor::Print(std::ostream& o) const {
    o << "SetColor Red=[" << Red << "] Green=[" << Green << "] Blue=[" << Blue << "]";
}

void TRecSetBgColor::Play(TCanvas* c) {
    c->SetBgColor(Red, Green, Blue);
}
void TRecSetBgColor::Print(std::ostream& o) const {
    o << "SetBgColor Red=[" << Red << "] Green=[" << Green << "] Blue=[" << Blue << "]";
}

void TRecSetBgColorActive::Play(TCanvas* c) {
    c->SetBgColorActive(Active);
}
void TRecSetBgColorActive::Print(std::ostream& o) const {
    // Written as a number so that the text does not depend on the stream's boolalpha flag.
    o << "SetBgColorActive Active=[" << (Active ? 1 : 0) << "]";
}
