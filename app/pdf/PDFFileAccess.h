// Image files for libharu, read through the program's file layer.
//
// Contract:
// - The name is opened with VFile (core/VFile.h) with the attachment list as provider (null: disk only),
//   so an image embedded in the report is found before a disk file of the same name. The whole file is
//   read into memory and handed to libharu's loaders from memory, which copy what they need (PNG pixel
//   data included), so nothing is read again when the document is saved and the list need not outlive
//   the call.
// - A file that cannot be opened or read raises libharu's HPDF_FILE_OPEN_ERROR or HPDF_FILE_IO_ERROR with
//   errno as detail through the document's error handler; the result is then null, and the trace layer
//   turns the recorded error into TPDFException as for any other libharu failure.
#pragma once

#include <hpdf.h>

class TAttachmentList;

HPDF_Image LoadJpegImageFromFile(HPDF_Doc pdf, const char* fileName, TAttachmentList* attachments);
HPDF_Image LoadPngImageFromFile(HPDF_Doc pdf, const char* fileName, TAttachmentList* attachments);
