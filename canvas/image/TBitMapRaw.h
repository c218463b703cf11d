// TBitMapRaw: a BMP or GIF image decoded by the system's own decoders into a 32-bit DIBSection (blue,
// green, red, alpha; alpha is ignored when drawn), and the image of a name of no known kind.
//
// Contract: valid exactly when the section exists; GetKind is 1 (BMP) or 5 (GIF) once decoded, 0 before.
// The physical size of a decoded image is its pixel size. A failure keeps the decoder's text; without one
// the box shows "RAW IMAGE ERROR"; a name of no known kind gets "Image format not supported: <path>".
// Clone gives null.
#pragma once

#include <memory>

#include "canvas/image/DIBSection.h"
#include "canvas/image/ImageDecoding.h"
#include "canvas/image/TBitMap.h"

class TBitMapRaw : public TBitMap {
public:
    TBitMapRaw(HDC dc, const char* path, TAttachmentProvider* provider);

    int GetKind() const override { return kind_; }
    void GetPixelSize(int* width, int* height) const override;
    bool IsValid() const override { return section_ != nullptr; }
    void Load(HDC dc, const char* path, TAttachmentProvider* provider) override;
    int Draw(HDC dc, const TRect& rect) override;
    TBitMap* Clone() const override { return nullptr; }

    // The picture: 32 bits, stored rows bottom-up; null while invalid.
    const DIBSection* Section() const { return section_.get(); }

protected:
    TStr DefaultErrorText() const override { return "RAW IMAGE ERROR"; }
    void CopyPixelsTo(DIBSection* target) const override;

private:
    void Decode(HDC dc, RawImageDecoder decoder, int kind, TAttachmentProvider* provider);

    std::unique_ptr<DIBSection> section_;
    int kind_ = 0;
    int width_ = 0;
    int height_ = 0;
};
