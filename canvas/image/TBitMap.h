// TBitMap: one image file as a device canvas paints it, in the kind its file name's extension selects
// (TBitMapTIFF, TBitMapJPEG, TBitMapPNG, and TBitMapRaw for BMP, GIF and unknown names).
//
// Contract:
// - Create makes the image of the kind KindFromPath gives and loads it at once, through VFile with the
//   provider (an attachment before a disk file). A failed load still gives an image, an invalid one; the
//   result is null only when the object itself cannot be allocated. Nothing here throws for a bad file.
// - Path() is the name exactly as the caller gave it (the cache key). The physical size, in hundredths
//   of a millimetre, is -1 x -1 until a load succeeds.
// - ErrorText() is null until a failure writes to it; loaders append to it, and the first text set stays
//   for every later draw. ErrorBoxText() is what the error box of an invalid image shows: that text, or
//   the kind's default text when none was written.
// - Draw paints a valid picture stretched into rect (logical units of dc) and returns 0; an invalid one
//   gets the error box and -1.
// - SaveAsJpeg writes the picture, as its own pixels at its pixel size over white, into a baseline JPEG
//   file at quality (resolution is recorded in the intermediate bitmap only; the file has no density).
//   It returns true only when the whole file was written; an invalid image or a failed write leaves no
//   file, and the caller treats the image as failed.
// - One thread; an image is owned by whoever created it (normally a TBitMapCache).
#pragma once

#include "core/TRect.h"
#include "core/TStr.h"
#include "platform/WinGdi.h"

class DIBSection;
class TAttachmentProvider;

class TBitMap {
public:
    enum Kind { KindBmp = 1, KindJpeg = 2, KindPng = 3, KindTiff = 4, KindGif = 5, KindUnknown = 6 };

    virtual ~TBitMap() = default;
    TBitMap(const TBitMap&) = delete;
    TBitMap& operator=(const TBitMap&) = delete;

    virtual int GetKind() const = 0;
    virtual void GetPixelSize(int* width, int* height) const = 0;
    virtual bool IsValid() const = 0;
    virtual void Load(HDC dc, const char* path, TAttachmentProvider* provider) = 0;
    virtual int Draw(HDC dc, const TRect& rect) = 0;
    // TIFF and JPEG images copy their picture; the other kinds give null.
    virtual TBitMap* Clone() const = 0;

    // The kind of a file name: its last four characters compared without regard to case with ".tif",
    // ".bmp", ".png", ".jpg" and ".gif"; anything else (names of 3 characters or fewer too) is KindUnknown.
    static int KindFromPath(const char* path);
    // dc null: the screen's device context for the duration of the call.
    static TBitMap* Create(const char* path, TAttachmentProvider* provider, HDC dc);

    void DrawErrorBox(HDC dc, const TRect& rect, const char* defaultText);
    bool SaveAsJpeg(const char* path, int quality, int resolution);

    const TStr& Path() const { return path_; }
    int PhysicalWidth() const { return physicalWidth_; }
    int PhysicalHeight() const { return physicalHeight_; }
    const TStr& ErrorText() const { return errorText_; }
    TStr ErrorBoxText() const { return errorText_.IsNull() ? DefaultErrorText() : errorText_; }

protected:
    explicit TBitMap(const char* path) : path_(path) {}

    // The error box's text when no failure wrote one.
    virtual TStr DefaultErrorText() const = 0;
    // Puts the picture at its pixel size into a 24-bit section already sized for it and filled white, as
    // a 1:1 copy onto a white bitmap shows it. Only called on valid images.
    virtual void CopyPixelsTo(DIBSection* target) const = 0;

    void SetPhysicalSize(int width, int height) {
        physicalWidth_ = width;
        physicalHeight_ = height;
    }

    TStr path_;
    int physicalWidth_ = -1;
    int physicalHeight_ = -1;
    TStr errorText_;
};
