/*
 * A subclass's load runs through here in order: NewSection, its decoder filling the section, then
 * FinishLoad, which keeps the section only if it has pixel memory.
 */
#include "canvas/image/TBitMapSection.h"

#include <cstring>
#include <new>

void TBitMapSection::GetPixelSize(int* width, int* height) const {
    *width = IsValid() ? section_->Width() : 0;
    *height = IsValid() ? section_->Height() : 0;
}

void TBitMapSection::CopyPixelsTo(DIBSection* target) const {
    // Three bytes a pixel leave out the row padding: 5 pixels copy 15 bytes of a 16-byte stored
    // row.
    const size_t bytes = size_t(section_->Width()) * 3;
    for (int y = 0; y < section_->Height() && y < target->Height(); ++y)
        std::memcpy(target->StoredRow(y), section_->StoredRow(y), bytes);
}

bool TBitMapSection::NewSection() {
    section_.reset(new (std::nothrow) DIBSection);
    return section_ != nullptr;
}

void TBitMapSection::FinishLoad() {
    if (IsValid())
        SetPhysicalSize(section_->PhysicalWidth(), section_->PhysicalHeight());
    else
        section_.reset();
}

void TBitMapSection::CloneInto(TBitMapSection* copy) const {
    copy->SetPhysicalSize(physicalWidth_, physicalHeight_);
    copy->errorText_ = errorText_;
    if (!IsValid())
        return;
    copy->section_.reset(new (std::nothrow) DIBSection);
    // A clone whose pixels could not be copied ends up without a section, so it is invalid rather
    // than half filled.
    if (copy->section_ && !copy->section_->CopyFrom(*section_))
        copy->section_.reset();
}
