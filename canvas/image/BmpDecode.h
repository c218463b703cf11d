// BmpDecode: the system's own reader of uncompressed BMP files (1, 8, 16, 24 and 32 bits per pixel,
// BI_RGB), following the raw decoder contract of canvas/image/ImageDecoding.h.
//
// Contract:
// - Needs the whole 54-byte header (file header and an info header of at least 40 bytes); the fields are
//   little-endian. A positive height stores rows bottom-up, a negative one top-down.
// - Refused with a text: a missing "BM" signature or short header, a zero or negative width, a zero height,
//   4 bits per pixel and any bit count other than 1, 8, 16, 24 and 32, any compression, and pictures
//   beyond kMaxImagePixels. Rows missing at the end of the file decode as palette entry 0 (zero bytes).
// - 1- and 8-bit pixels index the palette (as many entries as "colours used" says, 2^bits when it says 0,
//   at most 256; entries the file lacks are black). 16 bits are 5-5-5, 32 bits ignore the fourth byte;
//   alpha is always 255.
#pragma once

#include "canvas/image/ImageDecoding.h"

bool BmpDecode(const char* path, TAttachmentProvider* provider, bool sizeOnly, unsigned int* width,
               unsigned int* height, int* channels, std::vector<uint8_t>* pixels, std::ostream& errors);
