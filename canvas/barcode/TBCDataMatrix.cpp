#include "canvas/barcode/TBCDataMatrix.h"

#include <dmtx.h>

#include <cstring>
#include <memory>

namespace {

struct EncodeDeleter {
    void operator()(DmtxEncode* enc) const { dmtxEncodeDestroy(&enc); }
};

} // namespace

bool TBCDataMatrix::Encode(const char* text, bool raw, int mode) {
    modules_.clear();
    columns_ = rows_ = 0;
    std::unique_ptr<DmtxEncode, EncodeDeleter> enc(dmtxEncodeCreate());
    if (!enc)
        return false;
    dmtxEncodeSetProp(enc.get(), DmtxPropScheme, DmtxSchemeAscii);
    dmtxEncodeSetProp(enc.get(), DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(enc.get(), DmtxPropMarginSize, 0);
    // libdmtx does not write through the text; its interface just lacks the const.
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(text));
    if (dmtxEncodeDataMatrix(enc.get(), static_cast<int>(std::strlen(text)), bytes) != DmtxPass)
        return false;
    DmtxImage* image = enc->image;
    if (!image || !image->pxl)
        return false;
    int columns = dmtxImageGetProp(image, DmtxPropWidth);
    int rows = dmtxImageGetProp(image, DmtxPropHeight);
    int bytesPerPixel = dmtxImageGetProp(image, DmtxPropBytesPerPixel);
    int rowBytes = dmtxImageGetProp(image, DmtxPropRowSizeBytes);
    // The pixels are read in memory order, one every bytesPerPixel bytes: only an unpadded image with
    // whole-byte pixels can be read that way.
    if (columns <= 0 || rows <= 0 || bytesPerPixel <= 0 || rowBytes != columns * bytesPerPixel)
        return false;
    size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    modules_.resize(count);
    for (size_t i = 0; i < count; ++i)
        modules_[i] = image->pxl[i * static_cast<size_t>(bytesPerPixel)] == 0 ? 1 : 0;
    columns_ = columns;
    rows_ = rows;
    return true;
}

void TBCDataMatrix::GetSize(int* width, int* height) {
    int64_t side = settings.wide > 0 ? settings.wide : 0;
    RotatedSize(side * columns_, side * rows_, width, height);
}

void TBCDataMatrix::Draw(TBCCanvas* canvas, int x, int y) {
    canvas->Prepare(&settings);
    int64_t m = TruncateToInt(static_cast<double>(settings.wide > 0 ? settings.wide : 0) * settings.xScale);
    if (m < 0)
        m = 0;
    int64_t x0 = TruncateToInt(static_cast<double>(x) * settings.xScale);
    int64_t y0 = TruncateToInt(static_cast<double>(y) * settings.yScale);
    // The modules are drawn from (0, 0); the offset alone moves the symbol to its position.
    SetOffsetFor(0, 0, columns_ * m, rows_ * m, x0, y0);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
            DrawBar(canvas, c * m, r * m, m, m, Dark(c, r));
}
