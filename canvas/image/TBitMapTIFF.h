// TBitMapTIFF and TBitMapJPEG: images decoded by libtiff and libjpeg into a 24-bit DIBSection (the
// shared contract is canvas/image/TBitMapSection.h). A new Load replaces the section.
//
// - TBitMapTIFF reads page 0 and writes no error text; invalid, it shows "TIFF IMAGE ERROR".
// - TBitMapJPEG appends "JPEG OPEN ERROR: <system text> (<errno>)" when the file cannot be opened and
//   "JPEG LOAD ERROR (error decoding)" when no picture came out (greyscale and CMYK files included);
//   without a text it shows "JPEG IMAGE ERROR". Its pixel width is the decoder's output width, the width
//   drawn.
#pragma once

#include "canvas/image/TBitMapSection.h"

class TBitMapTIFF : public TBitMapSection {
public:
    TBitMapTIFF(HDC dc, const char* path, TAttachmentProvider* provider);

    int GetKind() const override { return KindTiff; }
    void Load(HDC dc, const char* path, TAttachmentProvider* provider) override;
    TBitMap* Clone() const override;

protected:
    TStr DefaultErrorText() const override { return "TIFF IMAGE ERROR"; }

private:
    explicit TBitMapTIFF(const char* path) : TBitMapSection(path) {}
};

class TBitMapJPEG : public TBitMapSection {
public:
    TBitMapJPEG(HDC dc, const char* path, TAttachmentProvider* provider);

    int GetKind() const override { return KindJpeg; }
    void Load(HDC dc, const char* path, TAttachmentProvider* provider) override;
    TBitMap* Clone() const override;

    int PixelWidth() const { return pixelWidth_; }

protected:
    TStr DefaultErrorText() const override { return "JPEG IMAGE ERROR"; }
    int DrawWidth() const override { return pixelWidth_; }

private:
    explicit TBitMapJPEG(const char* path) : TBitMapSection(path) {}
    int pixelWidth_ = 0;
};
