#include "canvas/image/TBitMapTIFF.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "canvas/image/JpegDib.h"
#include "canvas/image/TiffDib.h"
#include "core/TStrStream.h"

namespace {

// A 1:1 copy of a 24-bit section's picture into another of the same size.
void CopySection(const DIBSection& from, DIBSection* to) {
    const size_t bytes = size_t(from.Width()) * 3;
    for (int y = 0; y < from.Height() && y < to->Height(); ++y)
        std::memcpy(to->StoredRow(y), from.StoredRow(y), bytes);
}

void SectionSize(const std::unique_ptr<DIBSection>& section, int* width, int* height) {
    const bool valid = section && section->Bits();
    *width = valid ? section->Width() : 0;
    *height = valid ? section->Height() : 0;
}

// A copy of section, or null when there is none or no memory for the copy.
std::unique_ptr<DIBSection> CopyOf(const std::unique_ptr<DIBSection>& section) {
    if (!section || !section->Bits())
        return nullptr;
    std::unique_ptr<DIBSection> copy(new (std::nothrow) DIBSection);
    if (copy && !copy->CopyFrom(*section))
        copy.reset();
    return copy;
}

} // namespace

TBitMapTIFF::TBitMapTIFF(HDC dc, const char* path, TAttachmentProvider* provider) : TBitMap(path) {
    Load(dc, path, provider);
}

void TBitMapTIFF::GetPixelSize(int* width, int* height) const {
    SectionSize(section_, width, height);
}

void TBitMapTIFF::Load(HDC dc, const char* path, TAttachmentProvider* provider) {
    section_.reset(new (std::nothrow) DIBSection);
    if (!section_)
        return;
    TiffReadPageToDib(dc, path, provider, section_.get(), 0);
    if (IsValid())
        SetPhysicalSize(section_->PhysicalWidth(), section_->PhysicalHeight());
    else
        section_.reset();
}

TBitMap* TBitMapTIFF::Clone() const {
    TBitMapTIFF* copy = new (std::nothrow) TBitMapTIFF(path_.c_str());
    if (!copy)
        return nullptr;
    copy->SetPhysicalSize(physicalWidth_, physicalHeight_);
    copy->errorText_ = errorText_;
    copy->section_ = CopyOf(section_);
    return copy;
}

void TBitMapTIFF::CopyPixelsTo(DIBSection* target) const {
    CopySection(*section_, target);
}

TBitMapJPEG::TBitMapJPEG(HDC dc, const char* path, TAttachmentProvider* provider) : TBitMap(path) {
    Load(dc, path, provider);
}

void TBitMapJPEG::GetPixelSize(int* width, int* height) const {
    SectionSize(section_, width, height);
}

void TBitMapJPEG::Load(HDC dc, const char* path, TAttachmentProvider* provider) {
    section_.reset(new (std::nothrow) DIBSection);
    if (!section_)
        return;
    TStrStream errors(&errorText_);
    pixelWidth_ = 0;
    if (JpegReadToDib(dc, path, provider, section_.get(), &pixelWidth_) == kJpegOpenFailed) {
        const int error = errno;
        errors << "JPEG OPEN ERROR: " << std::strerror(error) << " (" << error << ")";
        section_.reset();
    } else if (IsValid()) {
        SetPhysicalSize(section_->PhysicalWidth(), section_->PhysicalHeight());
    } else {
        errors << "JPEG LOAD ERROR (error decoding)";
        section_.reset();
    }
}

TBitMap* TBitMapJPEG::Clone() const {
    TBitMapJPEG* copy = new (std::nothrow) TBitMapJPEG(path_.c_str());
    if (!copy)
        return nullptr;
    copy->SetPhysicalSize(physicalWidth_, physicalHeight_);
    copy->errorText_ = errorText_;
    copy->section_ = CopyOf(section_);
    copy->pixelWidth_ = pixelWidth_;
    return copy;
}

void TBitMapJPEG::CopyPixelsTo(DIBSection* target) const {
    CopySection(*section_, target);
}
