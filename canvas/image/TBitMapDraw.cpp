// Drawing of every image kind and the error box.
#include "canvas/image/TBitMap.h"
#include "canvas/image/TBitMapPNG.h"
#include "canvas/image/TBitMapRaw.h"
#include "canvas/image/TBitMapTIFF.h"

void TBitMap::DrawErrorBox(HDC dc, const TRect& rect, const char* defaultText) {
    if (errorText_.IsNull())
        errorText_ = defaultText;
}

namespace {

int DrawOrBox(TBitMap* image, HDC dc, const TRect& rect, const TStr& defaultText) {
    if (!image->IsValid()) {
        image->DrawErrorBox(dc, rect, defaultText.c_str());
        return -1;
    }
    return 0;
}

} // namespace

int TBitMapTIFF::Draw(HDC dc, const TRect& rect) {
    return DrawOrBox(this, dc, rect, DefaultErrorText());
}
int TBitMapJPEG::Draw(HDC dc, const TRect& rect) {
    return DrawOrBox(this, dc, rect, DefaultErrorText());
}
int TBitMapRaw::Draw(HDC dc, const TRect& rect) {
    return DrawOrBox(this, dc, rect, DefaultErrorText());
}
int TBitMapPNG::Draw(HDC dc, const TRect& rect) {
    return DrawOrBox(this, dc, rect, DefaultErrorText());
}
