#include "app/pdf/PDFFileAccess.h"

#include <cerrno>
#include <new>
#include <vector>

#include "canvas/image/PngImage.h"
#include "core/TAttachmentList.h"
#include "core/VFile.h"

namespace {

// Records the error on the document and calls its handler, as libharu does for its own failures.
void RaiseError(HPDF_Doc pdf, HPDF_STATUS error, HPDF_STATUS detail) {
    HPDF_SetError(&pdf->error, error, detail);
    HPDF_CheckError(&pdf->error);
}

// A loader that failed without saying why (libharu's JPEG reader returns null for data that do not
// start as a JPEG, and records nothing) gets `error`; one that recorded its own has it reported.
void RaiseUnlessRaised(HPDF_Doc pdf, HPDF_STATUS error) {
    if (pdf->error.error_no == HPDF_OK)
        HPDF_SetError(&pdf->error, error, 0);
    HPDF_CheckError(&pdf->error);
}

// Reads the whole file into bytes; false after raising the error on the document.
bool ReadWholeImage(HPDF_Doc pdf, const char* fileName, TAttachmentList* attachments,
                    std::vector<HPDF_BYTE>& bytes) {
    errno = 0;
    VFile* file = VFile::Open(fileName ? fileName : "", "rb", attachments);
    if (!file) {
        RaiseError(pdf, HPDF_FILE_OPEN_ERROR, static_cast<HPDF_STATUS>(errno));
        return false;
    }
    const int32_t size = VFile::Size(file);
    bool ok = size > 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = VFile::Read(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    const int error = errno;
    VFile::Close(file);
    if (!ok)
        RaiseError(pdf, HPDF_FILE_IO_ERROR, static_cast<HPDF_STATUS>(error));
    return ok;
}

// The PNG files libharu's loader embeds exactly as they are, pixels and transparency alike (the matrix
// in tests/app/pdf/TPDFImageCacheTest.cpp holds it to ImageMagick's decode). It crashes on RGB with tRNS,
// frees twice on interlaced pictures with alpha, reads 16-bit rows at their stored size, packs small
// palettes with tRNS one index a byte, drops the tRNS of grey pictures and refuses the other interlaced
// ones; each of those goes as pixels. So does any file libpng warns about: libharu takes a warning as an
// error, and on its paths with alpha it then frees the soft mask twice.
bool LoaderTakesExactly(const PngImage& png) {
    if (png.warned)
        return false;
    const PngFormat& format = png.format;
    if (format.interlaced || format.depth > 8)
        return false;
    switch (format.colourType) {
    case 0: // grey of 1 to 8 bits
    case 2: // RGB
        return !format.transparency;
    case 3: // palette
        return format.depth == 8;
    case 4: // grey and alpha
    case 6: // RGB and alpha
        return true;
    default:
        return false;
    }
}

// A decoded picture (PngRead::Stored) as a raw grey or RGB image, with its alpha as a soft mask when any
// pixel is not opaque. The picture's rows are let go once split, before libharu copies the planes.
HPDF_Image ImageFromPixels(HPDF_Doc pdf, PngImage& png) {
    const bool rgb = png.channels >= 3;
    const bool alpha = png.channels == 2 || png.channels == 4;
    const size_t colours = rgb ? 3 : 1;
    const size_t pixels = size_t(png.width) * size_t(png.height);
    std::vector<HPDF_BYTE> colour, mask;
    try {
        colour.resize(pixels * colours);
        if (alpha)
            mask.resize(pixels);
    } catch (const std::bad_alloc&) {
        RaiseError(pdf, HPDF_FAILD_TO_ALLOC_MEM, 0);
        return nullptr;
    }
    bool translucent = false;
    HPDF_BYTE* c = colour.data();
    HPDF_BYTE* m = mask.data();
    for (int y = 0; y < png.height; ++y) {
        const uint8_t* p = png.Row(y);
        for (int x = 0; x < png.width; ++x, p += png.channels) {
            for (size_t i = 0; i < colours; ++i)
                *c++ = p[i];
            if (alpha) {
                *m++ = p[png.channels - 1];
                translucent |= p[png.channels - 1] != 255;
            }
        }
    }
    const HPDF_UINT width = HPDF_UINT(png.width), height = HPDF_UINT(png.height);
    png.Reset();
    HPDF_Image image = HPDF_LoadRawImageFromMem(pdf, colour.data(), width, height,
                                                rgb ? HPDF_CS_DEVICE_RGB : HPDF_CS_DEVICE_GRAY, 8);
    if (!image || !translucent)
        return image;
    HPDF_Image smask = HPDF_LoadRawImageFromMem(pdf, mask.data(), width, height, HPDF_CS_DEVICE_GRAY, 8);
    if (!smask || HPDF_Image_AddSMask(image, smask) != HPDF_OK) {
        RaiseUnlessRaised(pdf, HPDF_INVALID_IMAGE);
        return nullptr;
    }
    return image;
}

} // namespace

HPDF_Image LoadJpegImageFromFile(HPDF_Doc pdf, const char* fileName, TAttachmentList* attachments) {
    std::vector<HPDF_BYTE> bytes;
    if (!HPDF_HasDoc(pdf) || !ReadWholeImage(pdf, fileName, attachments, bytes))
        return nullptr;
    HPDF_Image image = HPDF_LoadJpegImageFromMem(pdf, bytes.data(), static_cast<HPDF_UINT>(bytes.size()));
    if (!image)
        RaiseUnlessRaised(pdf, HPDF_INVALID_JPEG_DATA);
    return image;
}

HPDF_Image LoadPngImageFromFile(HPDF_Doc pdf, const char* fileName, TAttachmentList* attachments) {
    std::vector<HPDF_BYTE> bytes;
    if (!HPDF_HasDoc(pdf) || !ReadWholeImage(pdf, fileName, attachments, bytes))
        return nullptr;
    // libharu's PNG reader ends the process on a damaged file (its libpng error handler returns), so
    // every file is read whole by the program's own reader first, from the same bytes.
    PngImage png;
    if (!PngDecodeBytes(bytes.data(), bytes.size(), &png, PngRead::Stored)) {
        RaiseError(pdf, HPDF_INVALID_PNG_IMAGE, 0);
        return nullptr;
    }
    HPDF_Image image = LoaderTakesExactly(png)
                           ? HPDF_LoadPngImageFromMem(pdf, bytes.data(), static_cast<HPDF_UINT>(bytes.size()))
                           : ImageFromPixels(pdf, png);
    if (!image)
        RaiseUnlessRaised(pdf, HPDF_INVALID_PNG_IMAGE);
    return image;
}
