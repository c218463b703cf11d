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
#define CANVAS_DEVICE_OP(result, name, parameters) result name parameters override;
#include "canvas/CanvasDeviceOps.def"

private:
    template <class... Parts> void Log(const Parts&... parts);

    std::vector<std::string> calls_;
};
