/*
 * Chooses the image class for a file name and exports a valid image as JPEG. Create follows
 * KindFromPath and hands the context, path and provider to the chosen constructor. SaveAsJpeg has
 * the concrete class fill a temporary 24-bit section through CopyPixelsTo, then passes that to
 * JpegWriteFromDib.
 */
#include "canvas/image/TBitMap.h"

#include <cstring>
#include <new>

#include "canvas/image/DIBSection.h"
#include "canvas/image/JpegDib.h"
#include "canvas/image/TBitMapPNG.h"
#include "canvas/image/TBitMapRaw.h"
#include "canvas/image/TBitMapTIFF.h"
#include "platform/AsciiCase.h"
#include "platform/WinUser.h"

int TBitMap::KindFromPath(const char* path) {
    const size_t n = path ? std::strlen(path) : 0;
    // The comparison steps back four characters from the end, so shorter names must leave first.
    // "photo.jpeg" is compared as "jpeg", without the dot, and stays unknown.
    if (n <= 3)
        return KindUnknown;
    static const struct {
        const char* extension;
        int kind;
    } kKinds[] = {
        {".tif", KindTiff}, {".bmp", KindBmp}, {".png", KindPng}, {".jpg", KindJpeg}, {".gif", KindGif}};
    for (const auto& k : kKinds) {
        if (AsciiCaseCompare(path + n - 4, k.extension) == 0)
            return k.kind;
    }
    return KindUnknown;
}

TBitMap* TBitMap::Create(const char* path, TAttachmentProvider* provider, HDC dc) {
    // Remembers only a context obtained here, so that the caller's own is not released below.
    HDC screen = nullptr;
    if (!dc)
        dc = screen = GetDC(nullptr);
    TBitMap* image = nullptr;
    try {
        switch (KindFromPath(path)) {
        case KindTiff:
            image = new TBitMapTIFF(dc, path, provider);
            break;
        case KindJpeg:
            image = new TBitMapJPEG(dc, path, provider);
            break;
        case KindPng:
            image = new TBitMapPNG(dc, path, provider);
            break;
        default: // BMP, GIF, and the names of no known kind, which fail in Load
            image = new TBitMapRaw(dc, path, provider);
            break;
        }
    } catch (const std::bad_alloc&) {
        image = nullptr;
    }
    if (screen)
        ReleaseDC(nullptr, screen);
    return image;
}

bool TBitMap::SaveAsJpeg(const char* path, int quality, int resolution) {
    // CopyPixelsTo may only be called on a valid image.
    if (!IsValid())
        return false;
    int width = 0, height = 0;
    GetPixelSize(&width, &height);
    DIBSection section;
    if (!section.Create(nullptr, width, height, 24, resolution))
        return false;
    // CopyPixelsTo expects a white ground, so the fill must come first; 255 in every byte is white
    // and also covers the row padding.
    std::memset(section.Bits(), 255, size_t(section.Height()) * section.RowBytes());
    CopyPixelsTo(&section);
    return JpegWriteFromDib(path, &section, quality);
}
