// JpegDib: JPEG files decoded through libjpeg into a 24-bit DIBSection (read through VFile, so a report
// attachment is found before a disk file), and a 24-bit DIBSection written as a baseline JPEG file.
//
// Contract:
// - No libjpeg error ends the process or throws: the library's error exit returns through a jump point
//   kept in the call's own error record, to a frame holding no C++ object, and everything libjpeg
//   allocated (its rows and scanline buffers included) goes with jpeg_destroy. Library messages go to the
//   error log (LogImageLibraryMessage).
// - JpegReadToDib returns 1 when a 3-component picture was decoded, 0 when not (a damaged file, one whose
//   output is not 3 components, such as greyscale or CMYK, a picture beyond kMaxImagePixels) and
//   kJpegOpenFailed when the file cannot be opened, errno then saying why. A decoding error after the
//   section was made leaves it filled as far as the decoder got. *pixelWidth is the output width once the
//   header was read. The physical size follows the JFIF density (unit 1: dots per inch, 2: per cm, both
//   densities non-zero), else it is the pixel size.
// - JpegWriteFromDib writes nothing and returns false when the section has no pixels or is not 24 bits.
//   Otherwise it writes path (a disk file) at the given quality, forced baseline, without density, rows
//   from the top, and returns true only when everything was written and the file closed; on any failure
//   (opening, the encoder, a full disk, closing) the partial file is removed and the failure is logged.
//   The section is left unchanged.
#pragma once

#include "platform/WinGdi.h"

class DIBSection;
class TAttachmentProvider;

constexpr int kJpegOpenFailed = 0x9120194;

int JpegReadToDib(HDC dc, const char* path, TAttachmentProvider* provider, DIBSection* section,
                  int* pixelWidth);
bool JpegWriteFromDib(const char* path, DIBSection* section, int quality);
