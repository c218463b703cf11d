// Image files for libharu, read through the program's file layer.
//
// Contract:
// - The name is opened with VFile (core/VFile.h) with the attachment list as provider (null: disk only),
//   so an image embedded in the report is found before a disk file of the same name. The whole file is
//   read into memory and handed to libharu from memory, which copies what it needs (PNG pixel data
//   included), so nothing is read again when the document is saved and the list need not outlive the call.
// - A JPEG goes to libharu's loader as it is. A PNG is first read whole by the program's own reader
//   (canvas/image/PngImage.h) from the same bytes; only the kinds libharu's loader embeds exactly go to
//   it as they are (8-bit palettes, grey up to 8 bits and RGB without tRNS, 8-bit grey or RGB with alpha,
//   none interlaced, and nothing libpng warns about); every other one goes as its decoded pixels at 8 bits
//   (grey or RGB) with its alpha as a soft mask when any pixel is not opaque.
// - Every failure yields null with an error raised through the document's error handler, which the trace
//   layer turns into TPDFException as for any other libharu failure: HPDF_FILE_OPEN_ERROR or
//   HPDF_FILE_IO_ERROR with errno as detail for a file that cannot be opened or read,
//   HPDF_INVALID_PNG_IMAGE for a PNG the reader refuses, HPDF_INVALID_JPEG_DATA for a JPEG libharu
//   refuses without an error of its own, and libharu's own errors otherwise.
#pragma once

#include <hpdf.h>

class TAttachmentList;

HPDF_Image LoadJpegImageFromFile(HPDF_Doc pdf, const char* fileName, TAttachmentList* attachments);
HPDF_Image LoadPngImageFromFile(HPDF_Doc pdf, const char* fileName, TAttachmentList* attachments);
