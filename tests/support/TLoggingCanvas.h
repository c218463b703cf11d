// TLoggingCanvas: a device without a device, for tests of everything that draws through a canvas.
//
// It is a TCanvasActive whose Internal... operations append one line each to Calls(), in call order, and
// answer with simple, predictable measurements: a text is charWidth per character wide and lineHeight
// tall, placed at the rectangle's top-left corner. Like the PDF device it can fill the hints it is given
// with the position of every character (fillHints) and refuse hints (acceptsHints). Font and colour calls
// are remembered so that GetFont answers what was set; a null face or a negative size keeps the current
// one, and fstAddToCurrent ORs the style in, as the real devices do.
//
// Lines look like "InternalLine {(0,0),(10,10)}"; rectangles and points use the geometry print form.
// Tests compare whole call lists, so every argument the device receives is in the line.
#pragma once

#include "canvas/TCanvasActive.h"

#include <string>
#include <vector>

class TLoggingCanvas : public TCanvasActive {
public:
    explicit TLoggingCanvas(TKeyTable* keys = nullptr, TAttachmentList* attachments = nullptr);

    const std::vector<std::string>& Calls() const { return calls_; }
    // The calls joined by newlines (each call ends with one); "" when there were none.
    std::string CallsText() const;
    void ClearCalls() { calls_.clear(); }

    int LineHeight() override { return lineHeight; }
    bool AcceptsTextHints() override { return acceptsHints; }

    // Answers of the device; change them between calls as a test needs.
    int charWidth = 100;    // width of one character of InternalWriteText
    int lineHeight = 400;   // LineHeight and the height of a written text
    bool fillHints = false; // InternalWriteText pushes each character's position into the hints
    bool acceptsHints = true;
    int rtfLastCharId = -1;         // what InternalWriteRTF leaves in the last character id
    TVector rtfSize{1000, 500};     // the used size of an RTF text
    TVector barCodeSize{2000, 800}; // the used size of a barcode
    TVector oleSize{3000, 2000};
    TVector bitmapSize{1500, 1000};

    // The font and colours as set through the device operations.
    int fontStyle = 0;
    TStr fontFace = "Arial";
    int fontSize = 423;

protected:
    TRect InternalWriteText(const TRect& rect, const char* text, int constraints, TTextHints* hints) override;
    void InternalWriteTextHints(const TTextHints* hints) override;
    void InternalLine(const TRect& fromTo) override;
    void InternalRectangleFill(const TRect& rect, double fillType) override;
    void InternalPushState() override;
    void InternalPopState() override;
    TRect InternalWriteRTF(const TRect& rect, const char* file, int constraints, int startCharId,
                           int* lastCharId) override;
    TRect InternalWriteBarCode(const TVector& position, int codeType, const char* text, int options,
                               int moduleWidth, double ratio, int barHeight, int interSpace, int rotation,
                               int fontHeight) override;
    void InternalPaintBitmap(const char* file, const TRect& rect) override;
    void InternalPaintOLE(const char* file, const TRect& rect, const TVector& origin, double scaleX,
                          double scaleY) override;
    TVector InternalGetOLESize(const char* file) override;
    TVector InternalGetBitmapSize(const char* file) override;
    void InternalSetFont(int style, const char* face, int size, int escapement) override;
    void InternalSetColor(int red, int green, int blue) override;
    void InternalSetBgColor(int red, int green, int blue) override;
    void InternalSetBgColorActive(bool active) override;
    void InternalGetFont(int& style, TStr& face, int& size) override;

private:
    template <class... Parts> void Log(const Parts&... parts);

    std::vector<std::string> calls_;
};
