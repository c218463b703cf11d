/*
 * Looks images up by path and loads a file on its first request. GetSize and Draw both go through
 * Get, so whichever comes first does the loading, and the provider and context matter only then.
 * Pointers from Get belong to the cache and are dead after Clear.
 */
#include "canvas/image/TBitMapCache.h"

#include <new>

#include "platform/AsciiCase.h"

TBitMap* TBitMapCache::Get(const char* path, TAttachmentProvider* provider, HDC dc) {
    for (TBitMap* image : items_) {
        if (AsciiCaseCompare(image->Path().c_str(), path) == 0)
            return image;
    }
    TBitMap* image = TBitMap::Create(path, provider, dc);
    if (!image)
        return nullptr;
    try {
        // Until the append succeeds the array does not own the image, so a failure has to delete
        // it here.
        items_.Append(image);
    } catch (const std::bad_alloc&) {
        delete image;
        return nullptr;
    }
    return image;
}

void TBitMapCache::GetSize(const char* path, TAttachmentProvider* provider, HDC dc, int* width, int* height) {
    TBitMap* image = Get(path, provider, dc);
    *width = image ? image->PhysicalWidth() : -1;
    *height = image ? image->PhysicalHeight() : -1;
}

int TBitMapCache::Draw(const char* path, TAttachmentProvider* provider, HDC dc, const TRect& rect) {
    TBitMap* image = Get(path, provider, dc);
    return image ? image->Draw(dc, rect) : -1;
}

void TBitMapCache::Clear() {
    for (TBitMap* image : items_)
        delete image;
    // Drops the deleted pointers, or the destructor's Clear would delete them again.
    items_.Clear();
}
