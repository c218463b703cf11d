// TBitMapCache: the images of one device canvas, each file loaded once for the canvas's lifetime.
//
// Contract:
// - Get finds the first image whose path equals the requested one without regard to ASCII case (a plain
//   character comparison: "./a.png" and "a.png" are different keys); on a miss it creates and loads the
//   image (TBitMap::Create) and keeps it, a failed one too, so a file that failed is not tried again.
// - The cache owns its images; Clear (and the destructor) deletes them. The array grows by 32 entries.
// - GetSize gives the physical size (hundredths of a millimetre), -1 x -1 when no image could be made or
//   it failed to load. Draw is Get, then TBitMap::Draw (0 drawn, -1 error box).
// - The provider must stay alive while the cache loads through it; images keep no reference to it.
#pragma once

#include "canvas/image/TBitMap.h"
#include "core/TGrowArray.h"

class TBitMapCache {
public:
    static constexpr int32_t kStep = 32;

    TBitMapCache() = default;
    ~TBitMapCache() { Clear(); }
    TBitMapCache(const TBitMapCache&) = delete;
    TBitMapCache& operator=(const TBitMapCache&) = delete;

    TBitMap* Get(const char* path, TAttachmentProvider* provider, HDC dc);
    void GetSize(const char* path, TAttachmentProvider* provider, HDC dc, int* width, int* height);
    int Draw(const char* path, TAttachmentProvider* provider, HDC dc, const TRect& rect);
    void Clear();

    int32_t Count() const { return items_.Count(); }
    int32_t Capacity() const { return items_.Capacity(); }

private:
    TGrowArray<TBitMap*, kStep> items_;
};
