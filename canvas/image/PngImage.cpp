#include "canvas/image/PngImage.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "canvas/image/ImageDecoding.h"
#include "core/VFile.h"

void PngImage::Free::operator()(uint8_t* p) const {
    std::free(p);
}

namespace {

// Where the bytes come from: an open VFile, or a block of memory.
struct PngSource {
    VFile* file;
    const uint8_t* data;
    size_t size;
    size_t position;

    size_t Read(void* out, size_t n) {
        if (file)
            return VFile::Read(out, 1, n, file);
        const size_t available = size - position < n ? size - position : n;
        if (available > 0)
            std::memcpy(out, data + position, available);
        position += available;
        return available;
    }
    uint64_t Size() const { return file ? uint64_t(VFile::Size(file) > 0 ? VFile::Size(file) : 0) : size; }
    bool SeekTo(uint64_t offset) {
        if (offset > Size())
            return false;
        if (file)
            return VFile::Seek(file, int32_t(offset), SEEK_SET) == 0;
        position = size_t(offset);
        return true;
    }
};

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Walks the chunks after the signature up to IEND: each must fit in what is left of the file. A file
// that ends between chunks is left to libpng, which fails on it with its own message.
bool ChunksFitTheFile(PngSource& source) {
    const uint64_t end = source.Size();
    uint64_t at = 8;
    if (end < at)
        return false; // a file whose size is not known is not walked into
    while (end - at >= 8) {
        uint8_t head[8];
        if (!source.SeekTo(at) || source.Read(head, 8) != 8)
            return false;
        const uint32_t length = BigEndian32(head);
        if (length > PNG_UINT_31_MAX || uint64_t(length) + 12 > end - at) {
            LogImageLibraryMessage("PNG reader", "a chunk is longer than the rest of the file");
            return false;
        }
        if (std::memcmp(head + 4, "IEND", 4) == 0)
            break;
        at += uint64_t(length) + 12;
    }
    return source.SeekTo(8);
}

// Everything one read needs, kept out of the frame that calls setjmp so that the jump loses nothing.
struct PngDecode {
    PngSource* source;
    PngRead read;
    png_structp png;
    png_infop info;
    uint8_t* image; // malloc'd; handed to the PngImage on success
    png_bytep* rows;
    png_uint_32 width, height;
    size_t rowBytes;
    int channels;
    int physicalWidth, physicalHeight;
    PngFormat format;
    bool warned;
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

// Warnings (benign errors included) do not fail a picture; the read notes that there was one.
void PngWarningHandler(png_structp png, png_const_charp) {
    *static_cast<bool*>(png_get_error_ptr(png)) = true;
}

void PngReadData(png_structp png, png_bytep data, size_t length) {
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->Read(data, length) != length)
        png_error(png, "Read Error");
}

// libpng's limits, tighter than its defaults: an ancillary chunk that asks for more is dropped with a
// warning.
void SetLimits(png_structp png) {
    png_set_chunk_malloc_max(png, kPngChunkLimit);
    png_set_chunk_cache_max(png, 128);
    png_set_user_limits(png, kPngSideLimit, kPngSideLimit);
}

// The ancillary chunks a picture needs; libpng skips every other one unread.
void ReadOnlyPictureChunks(png_structp png) {
    static const png_byte kUsed[] = {'b', 'K', 'G', 'D', 0, 'g', 'A', 'M', 'A', 0, 'p', 'H', 'Y', 's', 0};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kUsed, 3);
}

void SetTransformations(PngDecode* r, int depth, int colourType) {
    png_structp png = r->png;
    png_infop info = r->info;
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (depth == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE || depth < 8 || transparency)
        png_set_expand(png);
    if (r->read == PngRead::Display) {
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        png_color_16p background;
        if (png_get_bKGD(png, info, &background))
            png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
        double gamma;
        if (png_get_gAMA(png, info, &gamma))
            png_set_gamma(png, 2.2, gamma);
    }
    png_set_interlace_handling(png);
}

// Only plain data live in this frame: libpng's error handler jumps back into it.
bool DecodePng(PngDecode* r) {
    png_structp png = r->png;
    png_infop info = r->info;
    if (setjmp(png_jmpbuf(png))) {
        std::free(r->rows);
        std::free(r->image);
        r->rows = nullptr;
        r->image = nullptr;
        return false;
    }
    png_set_read_fn(png, r->source, PngReadData);
    png_set_sig_bytes(png, 8);
    SetLimits(png);
    // A stored read parses every chunk libpng knows, as other readers of the file do, so that its
    // warnings are theirs; the chunk walk bounds each one by the file.
    if (r->read != PngRead::Stored)
        ReadOnlyPictureChunks(png);
    png_read_info(png, info);
    png_uint_32 width, height;
    int depth, colourType, interlace;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    if (!ImageSizeAllowed(width, height))
        png_error(png, "image too large");
    r->format.depth = depth;
    r->format.colourType = colourType;
    r->format.interlaced = interlace != PNG_INTERLACE_NONE;
    r->format.transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    r->width = width;
    r->height = height;
    png_uint_32 xPerMetre, yPerMetre;
    int unit;
    if (png_get_pHYs(png, info, &xPerMetre, &yPerMetre, &unit) && unit == PNG_RESOLUTION_METER &&
        xPerMetre != 0 && yPerMetre != 0) {
        r->physicalWidth = ClampToInt(uint64_t(width) * 100000 / xPerMetre);
        r->physicalHeight = ClampToInt(uint64_t(height) * 100000 / yPerMetre);
    } else {
        r->physicalWidth = int(width);
        r->physicalHeight = int(height);
    }
    if (r->read == PngRead::Header)
        return true;

    SetTransformations(r, depth, colourType);
    png_read_update_info(png, info);
    r->rowBytes = png_get_rowbytes(png, info);
    r->channels = png_get_channels(png, info);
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
    png_read_end(png, nullptr);
    std::free(r->rows);
    r->rows = nullptr;
    return true;
}

bool Decode(PngSource& source, PngImage* image, PngRead read) {
    png_byte signature[8];
    if (source.Read(signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return false;
    if (!ChunksFitTheFile(source))
        return false;
    PngDecode r = {};
    r.source = &source;
    r.read = read;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r.warned, PngErrorHandler, PngWarningHandler);
    r.info = r.png ? png_create_info_struct(r.png) : nullptr;
    bool ok = r.info && DecodePng(&r);
    png_destroy_read_struct(r.png ? &r.png : nullptr, r.info ? &r.info : nullptr, nullptr);
    if (!ok)
        return false;
    image->data.reset(r.image);
    image->rowBytes = r.rowBytes;
    image->width = int(r.width);
    image->height = int(r.height);
    image->channels = r.channels;
    image->physicalWidth = r.physicalWidth;
    image->physicalHeight = r.physicalHeight;
    image->format = r.format;
    image->warned = r.warned;
    return true;
}

} // namespace

bool PngLoadImage(const char* path, TAttachmentProvider* provider, PngImage* image, std::ostream& errors,
                  PngRead read) {
    image->Reset();
    VFilePtr file = OpenImageFile(path, provider, errors);
    if (!file)
        return false;
    PngSource source = {file.get(), nullptr, 0, 0};
    return Decode(source, image, read);
}

bool PngDecodeBytes(const uint8_t* data, size_t size, PngImage* image, PngRead read) {
    image->Reset();
    PngSource source = {nullptr, data, data ? size : 0, 0};
    return Decode(source, image, read);
}
