#include "canvas/image/TiffDib.h"

#include <tiffio.h>

#include <cstdlib>
#include <cstring>

#include "canvas/image/DIBSection.h"
#include "canvas/image/ImageDecoding.h"
#include "core/SaturatingInt.h"
#include "core/VFile.h"
#include "platform/Himetric.h"

namespace {

// The largest single allocation libtiff may make for one handle (strips, tiles, tag arrays).
constexpr tmsize_t kTiffMaxSingleAlloc = tmsize_t(256) << 20;

VFile* Handle(thandle_t h) {
    return static_cast<VFile*>(h);
}

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t n) {
    return n <= 0 ? 0 : tmsize_t(VFile::Read(buffer, 1, size_t(n), Handle(h)));
}

tmsize_t WriteProc(thandle_t h, void* buffer, tmsize_t n) {
    return n <= 0 ? 0 : tmsize_t(VFile::Write(buffer, 1, size_t(n), Handle(h)));
}

// VFile positions are 32-bit: an offset beyond them is an error, not a wrapped position.
toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
    const int64_t signedOffset = int64_t(offset);
    if (signedOffset > INT32_MAX || signedOffset < INT32_MIN ||
        VFile::Seek(Handle(h), int32_t(signedOffset), whence) != 0)
        return toff_t(-1);
    return toff_t(VFile::Tell(Handle(h)));
}

int CloseProc(thandle_t h) {
    VFile::Close(Handle(h));
    return 0;
}

toff_t SizeProc(thandle_t h) {
    return toff_t(VFile::Size(Handle(h)));
}

int MapProc(thandle_t, void**, toff_t*) {
    return 0;
}
void UnmapProc(thandle_t, void*, toff_t) {}

// Returning 1 keeps libtiff from calling its process-wide handlers, which print.
int Silent(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// The truncated resolution, or 0 when the tag is missing.
int Resolution(TIFF* tif, ttag_t tag) {
    float value = 0;
    if (!TIFFGetField(tif, tag, &value) || !(value >= 1 && value < 2147483648.0f))
        return 0;
    return int(value);
}

} // namespace

TIFF* TiffOpenVFile(const char* path, const char* mode, TAttachmentProvider* provider) {
    VFile* file = VFile::Open(path, mode, provider);
    if (!file)
        return nullptr;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) {
        VFile::Close(file);
        return nullptr;
    }
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kTiffMaxSingleAlloc);
    TIFFOpenOptionsSetErrorHandlerExtR(options, Silent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Silent, nullptr);
    TIFF* tif = TIFFClientOpenExt(path, mode, file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                  MapProc, UnmapProc, options);
    TIFFOpenOptionsFree(options);
    // A failed open does not call the close procedure: the handle is still ours.
    if (!tif)
        VFile::Close(file);
    return tif;
}

int TiffReadPageToDib(HDC dc, const char* path, TAttachmentProvider* provider, DIBSection* section,
                      int page) {
    TIFF* tif = TiffOpenVFile(path, "rbm", provider);
    if (!tif)
        return 0;
    if (page < 0 || !TIFFSetDirectory(tif, tdir_t(page))) {
        TIFFClose(tif);
        return 0;
    }
    const int xResolution = Resolution(tif, TIFFTAG_XRESOLUTION);
    const int yResolution = Resolution(tif, TIFFTAG_YRESOLUTION);
    uint32_t width = 0, height = 0;
    uint16_t unit = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (!ImageSizeAllowed(width, height)) {
        TIFFClose(tif);
        return 0;
    }
    // Zeroed: rows of strips libtiff skips stay black rather than undefined.
    uint32_t* raster = static_cast<uint32_t*>(std::calloc(size_t(width) * height, sizeof(uint32_t)));
    if (!raster) {
        TIFFClose(tif);
        return 0;
    }
    if (!section->Create(dc, int(width), int(height), 24, 0)) {
        std::free(raster);
        TIFFClose(tif);
        return 0;
    }
    if ((unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER) && xResolution != 0 && yResolution != 0) {
        const double factor = unit == RESUNIT_INCH ? HimetricPerInch : HimetricPerCentimetre;
        // A wide picture at a low resolution can pass the int range: it is kept at the largest.
        section->SetPhysicalSize(TruncateToInt(double(width) / xResolution * factor),
                                 TruncateToInt(factor * double(height) / yResolution));
    } else {
        section->SetPhysicalSize(int(width), int(height));
    }
    int result = 0;
    // The raster's origin is the bottom left, like the section's stored rows.
    if (TIFFReadRGBAImageOriented(tif, width, height, raster, ORIENTATION_BOTLEFT, 0)) {
        for (uint32_t y = 0; y < height; ++y) {
            const uint32_t* in = raster + size_t(y) * width;
            uint8_t* out = section->StoredRow(int(y));
            for (uint32_t x = 0; x < width; ++x, out += 3) {
                out[0] = uint8_t(TIFFGetB(in[x]));
                out[1] = uint8_t(TIFFGetG(in[x]));
                out[2] = uint8_t(TIFFGetR(in[x]));
            }
        }
        result = 1;
    } else {
        section->Release(); // unreadable pixels make an invalid picture, not a black one
    }
    std::free(raster);
    TIFFClose(tif);
    return result;
}
