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
//   densities non-zero), else it is the pixel size. A file of more than kJpegMaxScans scans fails once
//   it passes the limit (logged as "libjpeg: too many scans"), whatever was decoded by then.
// - JpegReadSize reads the header only (nothing is decoded, so scans cost nothing): true with the output
//   size and the physical size JpegReadToDib would give, for a picture it would decode to 3 components;
//   false for the rest, the size then -1 x -1.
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
constexpr int kJpegMaxScans = 500;

struct JpegSize {
    int pixelWidth = -1, pixelHeight = -1;
    int physicalWidth = -1, physicalHeight = -1;
};

int JpegReadToDib(HDC dc, const char* path, TAttachmentProvider* provider, DIBSection* section,
                  int* pixelWidth);
bool JpegReadSize(const char* path, TAttachmentProvider* provider, JpegSize* size);
bool JpegWriteFromDib(const char* path, DIBSection* section, int quality);
