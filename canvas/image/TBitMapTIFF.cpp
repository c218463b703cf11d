/*
 * Fills a fresh section through one of two decoders and leaves FinishLoad to keep or drop it. The
 * public constructors load at once, while Clone uses the private path-only ones, so that copying a
 * picture decodes nothing again.
 */
#include "canvas/image/TBitMapTIFF.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "canvas/image/JpegDib.h"
#include "canvas/image/TiffDib.h"
#include "core/TStrStream.h"

TBitMapTIFF::TBitMapTIFF(HDC dc, const char* path, TAttachmentProvider* provider) : TBitMapSection(path) {
    Load(dc, path, provider);
}

void TBitMapTIFF::Load(HDC dc, const char* path, TAttachmentProvider* provider) {
    if (!NewSection())
        return;
    TiffReadPageToDib(dc, path, provider, section_.get(), 0);
    FinishLoad();
}

TBitMap* TBitMapTIFF::Clone() const {
    TBitMapTIFF* copy = new (std::nothrow) TBitMapTIFF(path_.c_str());
    if (copy)
        CloneInto(copy);
    return copy;
}

TBitMapJPEG::TBitMapJPEG(HDC dc, const char* path, TAttachmentProvider* provider) : TBitMapSection(path) {
    Load(dc, path, provider);
}

void TBitMapJPEG::Load(HDC dc, const char* path, TAttachmentProvider* provider) {
    if (!NewSection())
        return;
    TStrStream errors(&errorText_);
    // Cleared before decoding, so that the width of an earlier picture is not carried into this
    // load.
    pixelWidth_ = 0;
    if (JpegReadToDib(dc, path, provider, section_.get(), &pixelWidth_) == kJpegOpenFailed) {
        // Taken before any text is written, since later library calls may change errno.
        const int error = errno;
        errors << "JPEG OPEN ERROR: " << std::strerror(error) << " (" << error << ")";
    } else if (!IsValid()) {
        errors << "JPEG LOAD ERROR (error decoding)";
    }
    FinishLoad();
}

TBitMap* TBitMapJPEG::Clone() const {
    TBitMapJPEG* copy = new (std::nothrow) TBitMapJPEG(path_.c_str());
    if (copy) {
        CloneInto(copy);
        // CloneInto copies only the shared state; without this line the clone's DrawWidth would be
        // 0.
        copy->pixelWidth_ = pixelWidth_;
    }
    return copy;
}
