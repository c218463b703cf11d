/*
 * Takes one barcode request from its arguments to the rectangle it uses: a coder is made for the
 * code type, configured, given the text, measured and, when the device permits, drawn. The options
 * word is split three ways, into the coder's settings, the Encode mode and the raw flag. An
 * unknown type and a linear text that cannot be coded both leave early through one error writer,
 * so the caller gets a rectangle in these cases too. The coder lives only for the call.
 */
#include "canvas/barcode/DrawBarCode.h"

#include "canvas/TCanvasActive.h"
#include "canvas/barcode/TBCCodabar.h"
#include "canvas/barcode/TBCCode128.h"
#include "canvas/barcode/TBCCode39.h"
#include "canvas/barcode/TBCDataMatrix.h"
#include "canvas/barcode/TBCInterleaved25.h"
#include "core/SaturatingInt.h"

#include <string>

namespace {

enum : int {
    optRaw = 0x01,
    optNoCheck = 0x02,
    optHideText = 0x04,
    optTextPerChar = 0x08,
    optTrailFiller = 0x10,
};

} // namespace

std::unique_ptr<TBCBarBase> MakeBarCoder(int codeType) {
    switch (codeType) {
    case bctCodabar:
        return std::make_unique<TBCCodabar>();
    case bctCode39:
        return std::make_unique<TBCCode39>();
    case bctCode128:
        return std::make_unique<TBCCode128>();
    case bctInterleaved25:
        return std::make_unique<TBCInterleaved25>();
    case bctDataMatrix:
        return std::make_unique<TBCDataMatrix>();
    default:
        return nullptr;
    }
}

void BarCodeSettingsFromOptions(TBCBarBase& coder, int options, int moduleWidth, double ratio, int barHeight,
                                int interSpace, int rotation, int fontHeight) {
    TBCSettings& s = coder.settings;
    s.narrow = moduleWidth;
    // The fraction is dropped: a module width of 25 with ratio 2.5 gives 62.
    s.wide = TruncateToInt(static_cast<double>(moduleWidth) * ratio);
    s.barHeight = barHeight;
    s.interSpace = interSpace;
    s.rotation = rotation;
    s.fontHeight = fontHeight;
    s.showText = (options & optHideText) == 0;
    // The same option also goes into the Encode mode: here it selects the text layout, there which
    // characters have text.
    s.textPerChar = (options & optTextPerChar) != 0;
}

int BarCodeModeFromOptions(int options) {
    // Option and mode bits have different values, so they are translated one by one: options 0x0A
    // (no check, text per character) become mode 0x03. The raw option is not a mode bit and is
    // passed to Encode separately.
    return ((options & optNoCheck) ? bcmNoCheck : 0) | ((options & optTextPerChar) ? bcmTextPerChar : 0) |
           ((options & optTrailFiller) ? bcmTrailFiller : 0);
}

TRect DrawBarCode(TCanvasActive& canvas, TBCCanvas* bc, const TVector& position, int codeType,
                  const char* text, int options, int moduleWidth, double ratio, int barHeight, int interSpace,
                  int rotation, int fontHeight) {
    if (!text)
        text = "";
    // The rectangle passed has no extent; what InternalWriteText returns becomes the result of
    // DrawBarCode.
    auto writeError = [&](const char* what) {
        std::string line = what + std::to_string(codeType);
        return canvas.InternalWriteText(TRect(position, position), line.c_str(), cnsReserved | cnsOneLine,
                                        nullptr);
    };
    std::unique_ptr<TBCBarBase> coder = MakeBarCoder(codeType);
    if (!coder)
        return writeError("Invalid type ");
    BarCodeSettingsFromOptions(*coder, options, moduleWidth, ratio, barHeight, interSpace, rotation,
                               fontHeight);
    // A linear code that cannot code a character draws nothing that could scan as other data. A Data
    // Matrix that libdmtx refuses (too long, or empty) is an empty symbol, as it has always been: it
    // cannot be misread.
    bool encoded = coder->Encode(text, (options & optRaw) != 0, BarCodeModeFromOptions(options));
    if (!encoded && codeType != bctDataMatrix)
        return writeError("Invalid text for type ");
    int width = 0;
    int height = 0;
    // Measured even when nothing will be drawn, so the returned rectangle does not depend on the
    // output or pen state.
    coder->GetSize(&width, &height);
    if (canvas.IsOutputEnabled() && canvas.IsPenDown())
        coder->Draw(bc, PlainCoord(position.x), PlainCoord(position.y));
    return TRect(position, position + TVector(width, height));
}
