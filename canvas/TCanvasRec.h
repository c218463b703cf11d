// TCanvasRecBase and TCanvasRec: the recording canvas that keeps a laid-out page.
//
// The pagination loop makes the final placement run of a page on a new TCanvasRec whose target is the
// measuring device: every drawing and state operation is appended as a record (canvas/TCanvasRecords.h)
// and then passed on to the target, whose result is returned, so the run still measures on the device.
// Queries (IsPenDown, GetCursor, GetOccupation, LineHeight, ...) and the output switch are passed on
// without a record: the device a page is played on keeps the output state its creator gave it.
//
// Ownership: the recorder owns its records, which live in its own memory (TRecArena) with their texts
// and hints, and are freed all at once with the page; the target is not owned and must outlive the recording
// run (it is not used by Playback or Dump); the keys table is not owned; the attachment list is held by a
// counted reference. After the run the page is read-only and may be played any number of times, each
// time onto a device that the caller created, reset and enabled for it.
//
// Exceptions of the target pass through; the record appended before the call stays. After DetachTarget
// the page is play-only (see there).
#pragma once

#include "canvas/TCanvas.h"
#include "canvas/TCanvasRecords.h"
#include "canvas/TRecArena.h"

#include <iosfwd>
#include <new>

class TCanvasRecBase : public TCanvas {
public:
    TCanvasRecBase(TKeyTable* keys, TCanvas* target, TAttachmentList* attachments);
    ~TCanvasRecBase() override;

    // Writes every record's Print text and a newline, in recording order.
    virtual void Dump(std::ostream& out);

    // Plays every record onto canvas, in recording order, between the two trace markers. Neither
    // enables nor resets canvas.
    void Playback(TCanvas* canvas);

    int RecordCount() const { return count_; }
    // The i-th record in recording order (a walk from the first: for tests and tools, not for playing).
    TRec* Record(int i) const;
    TCanvas* Target() const { return target_; }
    // Ends recording: the page forgets its target (the measuring device, which its creator deletes), so
    // it is play-only from then on. Recording or querying calls on it throw TExBase; Dump, Playback and
    // Reset (which then only drops the records) still work.
    void DetachTarget() { target_ = nullptr; }

protected:
    // Appends a new record of type R, built in the page's memory, and returns it for its fields to be
    // filled (their texts and hints in the page's memory as well: Keep, KeepHints).
    template <class R> R* Append() {
        static_assert(alignof(R) <= TRecArena::kRecordAlign, "records lie on the arena's record alignment");
        RecordingTarget(); // a play-only page takes no records
        R* rec = new (arena_.AddRecord(sizeof(R))) R;
        ++count_;
        return rec;
    }
    void DeleteRecords();
    // The target; TExBase once the page is play-only.
    TCanvas* RecordingTarget() const;
    // field = a copy of text in the page's memory.
    void Keep(TRecText& field, const char* text) { field.Assign(text, arena_); }
    // The same, sharing the copy of the last text kept this way when it is the same text (the faces
    // of a page's font changes, which repeat a few names).
    void KeepRepeated(TRecText& field, const char* text);
    // Moves hints (filled by the target) into the page's memory, without spare room.
    void KeepHints(TTextHints& hints);
    // Keep, or a share of the characters of hints (already kept) when they spell the same text.
    void KeepText(TRecText& field, const char* text, const TTextHints& hints);

    TCanvas* target_;

private:
    // f(rec) for every record in recording order; f returns false to stop.
    template <class F> void ForEachRecord(F f) const;

    // Holds the records back to back in recording order, with their texts and hints.
    TRecArena arena_;
    int count_ = 0;
    const char* lastRepeated_ = nullptr; // in arena_
};

class TCanvasRec : public TCanvasRecBase {
public:
    TCanvasRec(TKeyTable* keys, TCanvas* target, TAttachmentList* attachments)
        : TCanvasRecBase(keys, target, attachments) {}

    // Recorded, then passed on. The target of WriteText and WriteGlobalKey fills the record's own hints
    // (the caller's hints argument is not used), and the record keeps the target's cursor after the text,
    // which a playback from those hints restores.
    TRect WriteText(const TRect& rect, const char* text, int constraints, TTextHints* hints) override;
    void WriteTextHints(const TTextHints* hints) override;
    TRect WriteGlobalKey(const TRect& rect, const char* key, int constraints, TTextHints* hints) override;
    TRect WriteRTF(const TRect& rect, const char* file, int constraints, int startCharId,
                   int* lastCharId) override;
    TRect WriteBarCode(const TVector& position, int codeType, const char* text, int options, int moduleWidth,
                       double ratio, int barHeight, int interSpace, int rotation, int fontHeight) override;
    int NewLine() override;
    void Line(int fromX, int fromY, int toX, int toY) override;
    void Rectangle(const TRect& rect) override;
    void RectangleFill(const TRect& rect, double fillType) override;
    void PaintBitmap(const char* file, const TRect& rect) override;
    void PaintOLE(const char* file, const TRect& rect, const TVector& origin, double scaleX,
                  double scaleY) override;
    void PenUp() override;
    void PenDown() override;
    void GhostOn() override;
    void GhostOff() override;
    void SetOrigin(const TVector& origin, int resetCursor) override;
    void MoveOrigin(const TVector& displacement, int resetCursor) override;
    void PushState() override;
    void PopState() override;
    void SetCursor(const TVector& point) override;
    void SetFont(int style, const char* face, int size, int escapement) override;
    void SetColor(int red, int green, int blue) override;
    void SetBgColor(int red, int green, int blue) override;
    void SetBgColorActive(bool active) override;

    // Passed on only.
    TVector GetOLESize(const char* file) override;
    TVector GetBitmapSize(const char* file) override;
    bool IsPenDown() override;
    bool IsGhostOff() override;
    TCanvasState* GetState() override;
    TVector GetCursor() override;
    void EnableOutput() override;
    void DisableOutput() override;
    void GetFont(int& style, TStr& face, int& size) override;
    TRect* GetOccupation() override;
    int LineHeight() override;

    // Always true: whatever the target does with hints, the records keep them.
    bool AcceptsTextHints() override { return true; }
    // Resets the target, then drops every record.
    void Reset() override;
};
