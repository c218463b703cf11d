// TBitMapTIFF and TBitMapJPEG: images decoded by libtiff and libjpeg into a 24-bit DIBSection.
//
// Contract (both): the image owns its section, null while nothing was decoded; it is valid exactly when
// the section exists with pixel memory, and its physical size is then the section's. A new Load replaces
// the section. Clone copies the section. Invalid drawing shows "TIFF IMAGE ERROR" or, without a load
// text, "JPEG IMAGE ERROR".
// - TBitMapTIFF reads page 0 and writes no error text.
// - TBitMapJPEG appends "JPEG OPEN ERROR: <system text> (<errno>)" when the file cannot be opened and
//   "JPEG LOAD ERROR (error decoding)" when no picture came out (greyscale and CMYK files included). Its
//   pixel width is the decoder's output width, the width drawn.
#pragma once

#include <memory>

#include "canvas/image/DIBSection.h"
#include "canvas/image/TBitMap.h"

class TBitMapTIFF : public TBitMap {
public:
    TBitMapTIFF(HDC dc, const char* path, TAttachmentProvider* provider);

    int GetKind() const override { return KindTiff; }
    void GetPixelSize(int* width, int* height) const override;
    bool IsValid() const override { return section_ && section_->Bits(); }
    void Load(HDC dc, const char* path, TAttachmentProvider* provider) override;
    int Draw(HDC dc, const TRect& rect) override;
    TBitMap* Clone() const override;

    const DIBSection* Section() const { return section_.get(); }

protected:
    TStr DefaultErrorText() const override { return "TIFF IMAGE ERROR"; }
    void CopyPixelsTo(DIBSection* target) const override;

private:
    explicit TBitMapTIFF(const char* path) : TBitMap(path) {}
    std::unique_ptr<DIBSection> section_;
};

class TBitMapJPEG : public TBitMap {
public:
    TBitMapJPEG(HDC dc, const char* path, TAttachmentProvider* provider);

    int GetKind() const override { return KindJpeg; }
    void GetPixelSize(int* width, int* height) const override;
    bool IsValid() const override { return section_ && section_->Bits(); }
    void Load(HDC dc, const char* path, TAttachmentProvider* provider) override;
    int Draw(HDC dc, const TRect& rect) override;
    TBitMap* Clone() const override;

    const DIBSection* Section() const { return section_.get(); }
    int PixelWidth() const { return pixelWidth_; }

protected:
    TStr DefaultErrorText() const override { return "JPEG IMAGE ERROR"; }
    void CopyPixelsTo(DIBSection* target) const override;

private:
    explicit TBitMapJPEG(const char* path) : TBitMap(path) {}
    std::unique_ptr<DIBSection> section_;
    int pixelWidth_ = 0;
};
