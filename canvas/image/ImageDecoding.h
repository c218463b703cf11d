// ImageDecoding: what every image decoder here shares: the pixel limit, the raw decoder contract, the
// opening-failure text and the little-endian field readers.
//
// Contract:
// - kMaxImagePixels bounds every decoded picture (width x height, computed in 64 bits) before anything is
//   allocated for it, so a file that states huge dimensions fails with its error text instead of asking
//   for gigabytes: 2^27 pixels is 512 MB as 32-bit pixels, far beyond a page scanned at 600 dpi.
// - A raw decoder (BmpDecode, GifDecode) opens path through VFile with the provider, so an attachment is
//   found before a disk file. On success it returns true with *width x *height pixels of 4 bytes R, G, B, A
//   in *pixels, rows from the top, and *channels 4. On failure it returns false with its text written to
//   errors (possibly none) and *pixels empty. sizeOnly asks only for the size (GIF stops after the logical
//   screen). Nothing throws.
// - LogImageLibraryMessage puts "<source>: <text>", a message of an image library or of the JPEG writer,
//   into the error log when one is open, and nowhere else: the picture's own failure shows in its error box.
//   It never throws, so the libraries' callbacks may call it.
// - WriteOpenError writes "Error opening '<path>': <the C library's text for errno>"; OpenImageFile
//   writes it when the file cannot be opened.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

class TAttachmentProvider;
struct VFile;

constexpr uint64_t kMaxImagePixels = uint64_t(1) << 27;

using RawImageDecoder = bool (*)(const char* path, TAttachmentProvider* provider, bool sizeOnly,
                                 unsigned int* width, unsigned int* height, int* channels,
                                 std::vector<uint8_t>* pixels, std::ostream& errors);

void LogImageLibraryMessage(const char* source, const char* text) noexcept;

// errno is read first, so nothing the stream does can change the reason written.
void WriteOpenError(std::ostream& errors, const char* path);

struct VFileCloser {
    void operator()(VFile* file) const;
};
using VFilePtr = std::unique_ptr<VFile, VFileCloser>;

// path opened for reading through VFile with provider; null, with the opening text written, on failure.
VFilePtr OpenImageFile(const char* path, TAttachmentProvider* provider, std::ostream& errors);

// The limit in force: kMaxImagePixels, unless a fuzz target lowered it to keep each of its runs small
// (the checks against it stay the same). 0 restores kMaxImagePixels; one thread.
uint64_t ImagePixelLimit();
void SetImagePixelLimit(uint64_t limit);

// width x height in 64 bits is above 0 in both and within ImagePixelLimit().
inline bool ImageSizeAllowed(int64_t width, int64_t height) {
    const uint64_t limit = ImagePixelLimit();
    return width > 0 && height > 0 && uint64_t(width) <= limit && uint64_t(width) * uint64_t(height) <= limit;
}

inline uint16_t LeU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
inline uint32_t LeU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
