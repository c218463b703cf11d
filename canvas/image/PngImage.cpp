/*
 * Decodes a PNG into one malloc'd block of 8-bit rows. PngLoadImage opens the file, checks the
 * signature and creates the libpng structures; DecodePng then drives the library, which fetches
 * bytes through PngReadData and leaves through PngErrorHandler when something fails. The two
 * functions share a PngRead record, and the pixel block passes from it to the PngImage only after
 * the whole decode succeeded.
 */
#include "canvas/image/PngImage.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

#include "canvas/image/ImageDecoding.h"
#include "core/VFile.h"

void PngImage::Free::operator()(uint8_t* p) const {
    std::free(p);
}

namespace {

// Everything one read needs, kept out of the frame that calls setjmp so that the jump loses nothing.
struct PngRead {
    // Borrowed: the VFilePtr in PngLoadImage closes it.
    VFile* file;
    png_structp png;
    png_infop info;
    uint8_t* image; // malloc'd; handed to the PngImage on success
    // One pointer into image for each row, needed only by png_read_image and freed before
    // DecodePng returns on either path.
    png_bytep* rows;
    png_uint_32 width, height;
    size_t rowBytes;
    int channels;
    int physicalWidth, physicalHeight;
};

// A few pixels per metre can make a size beyond int: it is kept at the largest.
int ClampToInt(uint64_t v) {
    return v > uint64_t(INT32_MAX) ? INT32_MAX : int(v);
}

// libpng requires that an error handler does not return, so this one ends in the jump to
// DecodePng's setjmp.
[[noreturn]] void PngErrorHandler(png_structp png, png_const_charp message) {
    LogImageLibraryMessage("libpng error", message);
    png_longjmp(png, 1);
}

void PngWarningHandler(png_structp, png_const_charp) {} // warnings do not fail a picture

void PngReadData(png_structp png, png_bytep data, size_t length) {
    VFile* file = static_cast<VFile*>(png_get_io_ptr(png));
    // A short read must be an error: a truncated file would otherwise be decoded from bytes that
    // were never filled in.
    if (VFile::Read(data, 1, length, file) != length)
        png_error(png, "Read Error");
}

// Only plain data live in this frame: libpng's error handler jumps back into it.
bool DecodePng(PngRead* r) {
    png_structp png = r->png;
    png_infop info = r->info;
    // The direct call gives 0 and decoding goes on; each later png_error resumes here with 1. The
    // record starts zeroed, so freeing is harmless even when the error came before the
    // allocations.
    if (setjmp(png_jmpbuf(png))) {
        std::free(r->rows);
        std::free(r->image);
        r->rows = nullptr;
        r->image = nullptr;
        return false;
    }
    png_set_read_fn(png, r->file, PngReadData);
    // PngLoadImage has already consumed the eight signature bytes; without this call libpng would
    // look for them at the current position and reject the file.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 width, height;
    int depth, colourType;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    if (!ImageSizeAllowed(width, height))
        png_error(png, "image too large");

    // The png_set calls only register conversions, so they must come after png_read_info and
    // before png_read_update_info. Until then depth and colourType describe the file: a 1-bit grey
    // picture is both expanded to 8 bits and turned into RGB.
    if (depth == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(png);
    if (depth < 8)
        png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_color_16p background;
    // The background colour is stored in the file's own sample format, so the argument 1 asks
    // libpng to expand it along with the pixels.
    if (png_get_bKGD(png, info, &background))
        png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    double gamma;
    if (png_get_gAMA(png, info, &gamma))
        png_set_gamma(png, 2.2, gamma);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // From here the values describe the converted output, on which the allocation must be based: a
    // 10-pixel palette row without transparency now takes 30 bytes in 3 channels.
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    r->rowBytes = png_get_rowbytes(png, info);
    r->channels = png_get_channels(png, info);
    r->width = width;
    r->height = height;
    // The limit counts pixels, hence the factor of four bytes for RGBA. The row is tested alone
    // first, so an oversized one is refused before it is multiplied by the height.
    if (r->rowBytes == 0 || r->rowBytes > ImagePixelLimit() * 4 ||
        uint64_t(r->rowBytes) * height > ImagePixelLimit() * 4)
        png_error(png, "image too large");
    r->image = static_cast<uint8_t*>(std::calloc(height, r->rowBytes));
    r->rows = static_cast<png_bytep*>(std::calloc(height, sizeof(png_bytep)));
    if (!r->image || !r->rows)
        png_error(png, "Visual PNG: out of memory");
    for (png_uint_32 y = 0; y < height; ++y)
        r->rows[y] = r->image + size_t(y) * r->rowBytes;
    png_read_image(png, r->rows);
    // Reads on to the end chunk, so damage after the last row still fails the picture.
    png_read_end(png, nullptr);

    png_uint_32 xPerMetre, yPerMetre;
    int unit;
    if (png_get_pHYs(png, info, &xPerMetre, &yPerMetre, &unit) && unit == PNG_RESOLUTION_METER &&
        xPerMetre != 0 && yPerMetre != 0) {
        // A metre has 100000 hundredths of a millimetre: 300 pixels at 11811 per metre give
        // 30000000 / 11811 = 2540, or 25.4 mm.
        r->physicalWidth = ClampToInt(uint64_t(width) * 100000 / xPerMetre);
        r->physicalHeight = ClampToInt(uint64_t(height) * 100000 / yPerMetre);
    } else {
        r->physicalWidth = int(width);
        r->physicalHeight = int(height);
    }
    std::free(r->rows);
    r->rows = nullptr;
    return true;
}

} // namespace

bool PngLoadImage(const char* path, TAttachmentProvider* provider, PngImage* image, std::ostream& errors) {
    image->Reset();
    VFilePtr file = OpenImageFile(path, provider, errors);
    if (!file)
        return false;
    png_byte signature[8];
    if (VFile::Read(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return false;
    PngRead r = {};
    r.file = file.get();
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorHandler, PngWarningHandler);
    r.info = r.png ? png_create_info_struct(r.png) : nullptr;
    // r.info is null if either structure could not be created, so DecodePng runs only with both.
    bool ok = r.info && DecodePng(&r);
    // Needed after success and failure alike; it frees libpng's structures but not r.image, which
    // this code allocated.
    png_destroy_read_struct(r.png ? &r.png : nullptr, r.info ? &r.info : nullptr, nullptr);
    if (!ok)
        return false;
    // Ownership moves here; the Free deleter uses std::free, matching the calloc in DecodePng.
    image->data.reset(r.image);
    image->rowBytes = r.rowBytes;
    image->width = int(r.width);
    image->height = int(r.height);
    image->channels = r.channels;
    image->physicalWidth = r.physicalWidth;
    image->physicalHeight = r.physicalHeight;
    return true;
}
