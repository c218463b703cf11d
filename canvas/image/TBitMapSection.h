// TBitMapSection: what the TIFF and JPEG images share: a picture decoded into a 24-bit DIBSection that
// the image owns.
//
// Contract: the section is null while nothing was decoded; the image is valid exactly when it exists
// with pixel memory, and its pixel size is then the section's (0 x 0 otherwise). Drawing stretches the
// section's first DrawWidth() columns (never its row padding) with dc's own stretch mode. CloneInto gives
// a copy its own section, so either image may go first.
#pragma once

#include <memory>

#include "canvas/image/DIBSection.h"
#include "canvas/image/TBitMap.h"

class TBitMapSection : public TBitMap {
public:
    void GetPixelSize(int* width, int* height) const override;
    bool IsValid() const override { return section_ && section_->Bits(); }
    int Draw(HDC dc, const TRect& rect) override;

    const DIBSection* Section() const { return section_.get(); }

protected:
    explicit TBitMapSection(const char* path) : TBitMap(path) {}

    virtual int DrawWidth() const { return section_->Width(); }
    void CopyPixelsTo(DIBSection* target) const override;
    // A new, empty section for a load; false when there is no memory for it.
    bool NewSection();
    // Keeps the physical size of a valid section, or drops an invalid one.
    void FinishLoad();
    void CloneInto(TBitMapSection* copy) const;

    std::unique_ptr<DIBSection> section_;
};
