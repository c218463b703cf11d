// TiffDib: a TIFF page decoded through libtiff into a 24-bit DIBSection, reading through VFile so that a
// report attachment is found before a disk file.
//
// Contract:
// - TiffReadPageToDib returns 1 when page was decoded into section, 0 otherwise (file not openable, no
//   such page, a width or height not above 0, a picture beyond kMaxImagePixels, no memory for the
//   section, pixel data libtiff refuses); the section then has no pixels. libtiff reads damaged strips
//   leniently: what it cannot decode stays black.
// - Physical size: ResolutionUnit 2 (inch) or 3 (centimetre) with both resolutions, truncated to whole
//   numbers, non-zero gives width / x resolution x HimetricPerInch (or HimetricPerCentimetre) and likewise
//   for the height (at most INT_MAX); otherwise the pixel size.
// - Pixels: libtiff's RGBA raster is premultiplied, so a pixel's colour is its colour over black; opaque
//   colours are kept exactly.
// - libtiff prints nothing (per-handle error and warning handlers), and its single allocations are
//   bounded. Nothing throws.
// - TiffOpenVFile: the TIFF handle over a VFile handle (null when either cannot be opened); closing the
//   TIFF closes the file.
#pragma once

#include "platform/WinGdi.h"

class DIBSection;
class TAttachmentProvider;
typedef struct tiff TIFF;

int TiffReadPageToDib(HDC dc, const char* path, TAttachmentProvider* provider, DIBSection* section, int page);
TIFF* TiffOpenVFile(const char* path, const char* mode, TAttachmentProvider* provider);
