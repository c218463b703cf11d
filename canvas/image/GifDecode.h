// GifDecode: the system's own reader of the first image of a GIF87a or GIF89a file, following the raw
// decoder contract of canvas/image/ImageDecoding.h.
//
// Contract:
// - The picture has the larger of the logical screen's and the image's width and height; the image is
//   placed at its offset (moved left or up where it would pass the edge), everything else is transparent
//   black. Interlaced images are read in the four passes of the format.
// - Colours come from the local table, else the global one; entries neither defines are opaque black. A
//   graphic control extension whose data block holds at least 4 bytes may name a transparent index.
// - LZW: a minimum code size outside 1..8 is a format error, as is a code beyond the next free entry; the
//   table stops growing at 4096 entries until a clear code comes (a deferred clear is valid). Data that end
//   early leave the rest transparent black and still count as a picture.
// - A wrong signature fails with no text; a file without an image descriptor or with a format error fails
//   with "GIF format error reading '<path>'"; a picture beyond kMaxImagePixels with its own text.
#pragma once

#include "canvas/image/ImageDecoding.h"

bool GifDecode(const char* path, TAttachmentProvider* provider, bool sizeOnly, unsigned int* width,
               unsigned int* height, int* channels, std::vector<uint8_t>* pixels, std::ostream& errors);
