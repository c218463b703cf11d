// TBitMapPNG: a PNG image decoded through libpng (canvas/image/PngImage.h).
//
// Contract: valid exactly when PngErrorText() is null. A load resets it to "NO IMAGE", and an opening
// failure's text follows directly ("NO IMAGEError opening '<path>': ..."); a success makes it null. The
// error box of an invalid image shows that text, a blank and the path. Drawing composes transparent
// pixels over white (DisplayPixel) and stretches the result; Clone gives null.
#pragma once

#include "canvas/image/PngImage.h"
#include "canvas/image/TBitMap.h"

class TBitMapPNG : public TBitMap {
public:
    TBitMapPNG(HDC dc, const char* path, TAttachmentProvider* provider);

    int GetKind() const override { return KindPng; }
    void GetPixelSize(int* width, int* height) const override;
    bool IsValid() const override { return pngErrorText_.IsNull(); }
    void Load(HDC dc, const char* path, TAttachmentProvider* provider) override;
    int Draw(HDC dc, const TRect& rect) override;
    TBitMap* Clone() const override { return nullptr; }

    const PngImage& Image() const { return image_; }
    const TStr& PngErrorText() const { return pngErrorText_; }
    // The displayed blue, green and red of pixel (x, y): its colour over white.
    void DisplayPixel(int x, int y, uint8_t* bgr) const;

protected:
    TStr DefaultErrorText() const override;
    void CopyPixelsTo(DIBSection* target) const override;

private:
    PngImage image_;
    TStr pngErrorText_ = "NO IMAGE";
};
