// TCanvasActive: the common base of the output devices.
//
// It owns the canvas state stack (origin, cursor, extent, pen, ghost mode), turns the caller's
// origin-relative coordinates into page coordinates, decides which operations reach the device and which
// only measure, tracks the drawn extent and writes the canvas trace (CanvasLog). A device derives from it
// and implements LineHeight and the Internal... operations, which always receive page coordinates; it may
// replace Reset.
//
// What reaches the device:
// - InternalWriteText, InternalWriteRTF and InternalWriteBarCode are always called: their results are
//   measurements. The device draws text and barcodes only while IsOutputEnabled() and IsPenDown(), RTF
//   text whenever IsOutputEnabled().
// - The other drawing operations are called only while output is enabled and the pen is down.
// - With the pen up nothing grows the extent; in ghost mode drawing still reaches the device but the
//   extent keeps its value.
// The stack always holds at least the bottom state: PopState on it is refused.
//
// Device exceptions pass through unchanged; the state stack stays as it was at the failing call.
#pragma once

#include "canvas/TCanvas.h"

class TBCCanvas;

// The state stack, top state first; owns its states.
class TCanvasStateStack {
public:
    TCanvasStateStack() = default;
    ~TCanvasStateStack() { Clear(); }
    TCanvasStateStack(const TCanvasStateStack&) = delete;
    TCanvasStateStack& operator=(const TCanvasStateStack&) = delete;

    void Push(TCanvasState* state); // takes ownership
    void PopAndDelete();            // nothing on an empty stack
    void Clear();
    TCanvasState* Top() const { return top_; }
    int Depth() const { return depth_; }

private:
    TCanvasState* top_ = nullptr;
    int depth_ = 0;
};

class TCanvasActive : public TCanvas {
public:
    // Builds an empty stack and runs TCanvasActive::Reset (never a device's replacement).
    TCanvasActive(TKeyTable* keys, TAttachmentList* attachments);
    ~TCanvasActive() override;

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
    TVector GetOLESize(const char* file) override;
    TVector GetBitmapSize(const char* file) override;
    void PenUp() override;
    void PenDown() override;
    bool IsPenDown() override;
    void GhostOn() override;
    void GhostOff() override;
    bool IsGhostOff() override;
    void SetOrigin(const TVector& origin, int resetCursor) override;
    void MoveOrigin(const TVector& displacement, int resetCursor) override;
    TCanvasState* GetState() override;
    TVector GetCursor() override;
    void PushState() override;
    void PopState() override;
    void SetCursor(const TVector& point) override;
    void EnableOutput() override;
    void DisableOutput() override;
    void SetFont(int style, const char* face, int size, int escapement) override;
    void SetColor(int red, int green, int blue) override;
    void SetBgColor(int red, int green, int blue) override;
    void SetBgColorActive(bool active) override;
    void GetFont(int& style, TStr& face, int& size) override;
    TRect* GetOccupation() override;
    // Drops every state and starts again from one: origin and cursor (0,0), extent undefined, pen down,
    // ghost off, output disabled.
    void Reset() override;

    bool IsOutputEnabled() const { return outputEnabled_ == 1; }
    int StateDepth() const { return states_.Depth(); }

protected:
    // Device operations, in slot order after Reset (canvas/CanvasDeviceOps.def); every rectangle and point
    // is in page coordinates. A device overrides them all the same way:
    //   #define CANVAS_DEVICE_OP(result, name, parameters) result name parameters override;
    //   #include "canvas/CanvasDeviceOps.def"
#define CANVAS_DEVICE_OP(result, name, parameters) virtual result name parameters = 0;
#include "canvas/CanvasDeviceOps.def"

    // The items of a barcode's trace line, the same in the canvas trace and a device's own
    // (core/TTraceBuilder.h).
    template <class Line>
    static Line& BarCodeTraceItems(Line& line, const TVector& position, int codeType, const char* text,
                                   int options, int moduleWidth, double ratio, int barHeight, int interSpace,
                                   int rotation, int fontHeight) {
        line.Arg("Position", position)
            .Arg("CodeType", codeType)
            .Text("String", text)
            .Arg("Options", options)
            .Arg("ModuleWidth", moduleWidth)
            .Arg("Ratio", ratio)
            .Arg("BarHeight", barHeight)
            .Arg("InterSpace", interSpace)
            .Arg("Rotation", rotation)
            .Arg("FontHeight", fontHeight);
        return line;
    }

    // The barcode library's DrawBarCode (canvas/barcode/DrawBarCode.h), which the devices'
    // InternalWriteBarCode call, writes its error texts through InternalWriteText. Declared here only:
    // this library neither calls nor links it.
    friend TRect DrawBarCode(TCanvasActive& canvas, TBCCanvas* bc, const TVector& position, int codeType,
                             const char* text, int options, int moduleWidth, double ratio, int barHeight,
                             int interSpace, int rotation, int fontHeight);

private:
    TCanvasState& Top() const {
        return *states_.Top();
    }
    TRect ToPage(const TRect& r) const;
    TRect ResultFromPage(const TRect& r) const;
    void MergeExtent(const TRect& pageRect);

    TCanvasStateStack states_;
    int outputEnabled_ = 0;
};
