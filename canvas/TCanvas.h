// TCanvas: the one drawing interface of the program.
//
// The placement engine and the canvas built-ins of the report language draw through it; the recording
// canvas (TCanvasRec) implements it to keep a page as a list of operations, and the output devices
// implement it through TCanvasActive. Coordinates are hundredths of a millimetre, y growing downwards,
// relative to the origin of the canvas's top state; 0x80000001 is the undefined coordinate.
//
// Ownership: a canvas holds the keys table whose values WriteGlobalKey prints (not owned; it must outlive
// the canvas) and a counted reference to the report's attachment list (taken by the constructor, released
// by the destructor). Canvases are deleted through TCanvas* (the document deletes its measuring canvas
// that way), hence the virtual destructor.
//
// The virtual operations below are declared in the order of their slots; derived canvases keep that
// order, and the recorder's record kinds (canvas/CanvasRecords.def) follow it.
#pragma once

#include "canvas/TUIntSet.h"
#include "core/TAttachmentList.h"
#include "core/TRect.h"
#include "core/TStr.h"

#include <cstdint>

class TKeyTable;
class TTextHints;

// Constraint bits: the flag word of WriteText, WriteGlobalKey and WriteRTF. With none of the three
// alignment bits the text is left-aligned; without cnsOneLine it is wrapped at word boundaries within the
// rectangle's width.
enum TCanvasConstraint : int {
    cnsAlignRight = 0x01,   // right-aligned in the rectangle
    cnsAlignLeftFit = 0x02, // left-aligned; the used rectangle is only as wide as the text
    cnsAlignCenter = 0x04,  // centred in the rectangle
    cnsReserved = 0x08,     // carried, means nothing to the devices
    cnsOneLine = 0x10,      // from the top-left corner, no wrapping; right and bottom edges unused
    cnsCursorX = 0x20,      // the left edge is taken from the cursor's x
    cnsCursorY = 0x40,      // the top edge is taken from the cursor's y
    cnsClip = 0x80,         // output clipped to the rectangle
};

// Font style bits of SetFont and GetFont.
enum TCanvasFontStyle : int {
    fstItalic = 0x01,
    fstBold = 0x02,
    fstUnderline = 0x04,
    fstEmbed = 0x08,         // embed this face in PDF output (FontsToEmbed)
    fstAddToCurrent = 0x100, // OR the given bits into the current style instead of replacing it
};

// One entry of a canvas state stack (kept by TCanvasActive; the PDF device reads the top one).
struct TCanvasState {
    TVector origin;   // page coordinates
    TVector cursor;   // page coordinates; the interface reads and sets it relative to origin
    TRect extent;     // drawn while this state was on top, relative to the origin current at each merge
    int penDown = 0;  // 1 = pen down
    int ghostOff = 1; // 1 = ghost mode off: the extent is tracked
    TCanvasState* next = nullptr; // the state below; owned by the stack, not by the state
};

class TCanvas {
public:
    TCanvas(TKeyTable* keys, TAttachmentList* attachments);
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Texts: null reads as the empty text, except the face of SetFont, where null keeps the current face.
    virtual TRect WriteText(const TRect& rect, const char* text, int constraints, TTextHints* hints) = 0;
    virtual void WriteTextHints(const TTextHints* hints) = 0;
    virtual bool AcceptsTextHints();
    virtual TRect WriteGlobalKey(const TRect& rect, const char* key, int constraints, TTextHints* hints) = 0;
    // lastCharId receives the id of the last character drawn, -1 when the text ended.
    virtual TRect WriteRTF(const TRect& rect, const char* file, int constraints, int startCharId,
                           int* lastCharId) = 0;
    virtual TRect WriteBarCode(const TVector& position, int codeType, const char* text, int options,
                               int moduleWidth, double ratio, int barHeight, int interSpace, int rotation,
                               int fontHeight) = 0;
    virtual int NewLine() = 0; // the cursor's new y, page coordinates
    virtual void Line(int fromX, int fromY, int toX, int toY) = 0;
    virtual void Rectangle(const TRect& rect) = 0;
    virtual void RectangleFill(const TRect& rect, double fillType) = 0;
    virtual void PaintBitmap(const char* file, const TRect& rect) = 0;
    virtual void PaintOLE(const char* file, const TRect& rect, const TVector& origin, double scaleX,
                          double scaleY) = 0;
    virtual TVector GetOLESize(const char* file) = 0;
    virtual TVector GetBitmapSize(const char* file) = 0;
    virtual void PenUp() = 0;
    virtual void PenDown() = 0;
    virtual bool IsPenDown() = 0;
    virtual void GhostOn() = 0;
    virtual void GhostOff() = 0;
    virtual bool IsGhostOff() = 0;
    virtual void SetOrigin(const TVector& origin, int resetCursor) = 0; // origin in page coordinates
    virtual void MoveOrigin(const TVector& displacement, int resetCursor) = 0;
    virtual TCanvasState* GetState() = 0;
    virtual TVector GetCursor() = 0;
    virtual void PushState() = 0;
    virtual void PopState() = 0;
    virtual void SetCursor(const TVector& point) = 0;
    virtual void EnableOutput() = 0;
    virtual void DisableOutput() = 0;
    virtual void SetFont(int style, const char* face, int size, int escapement) = 0;
    virtual void SetColor(int red, int green, int blue) = 0;
    virtual void SetBgColor(int red, int green, int blue) = 0;
    virtual void SetBgColorActive(bool active) = 0;
    virtual void GetFont(int& style, TStr& face, int& size) = 0;
    virtual TRect* GetOccupation() = 0; // the top state's extent, rounded to tenths of a millimetre
    virtual int LineHeight() = 0;
    virtual void Reset();

    TKeyTable* GetKeyTable() const { return keys_; }
    TAttachmentList* GetAttachments() const { return attachments_.Get(); }

private:
    TKeyTable* keys_;
    TAttachmentListRef attachments_;
};

// Faces whose font files the PDF output embeds: CRC-32 keys of lower-cased face names, inserted by
// SetFont with fstEmbed and emptied by the document when it opens, closes or lays out a report again.
extern TUIntSet FontsToEmbed;

// The FontsToEmbed key of a face: CRC-32 of the name with 'A'..'Z' lowered; a null face counts as "".
uint32_t FontEmbedKey(const char* face);
