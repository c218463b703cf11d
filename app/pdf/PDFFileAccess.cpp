/*
 * Loads an image file whole into memory and lets libharu build the image from there, raising file
 * failures as libharu errors on the document.
 */
#include "app/pdf/PDFFileAccess.h"

#include <cerrno>
#include <vector>

#include "core/TAttachmentList.h"
#include "core/VFile.h"

namespace {

// Reads the whole file into bytes; false after raising the error on the document.
bool ReadWholeImage(HPDF_Doc pdf, const char* fileName, TAttachmentList* attachments,
                    std::vector<HPDF_BYTE>& bytes) {
    // Cleared so that a failure that sets no errno reports 0 and not a stale value.
    errno = 0;
    VFile* file = VFile::Open(fileName ? fileName : "", "rb", attachments);
    if (!file) {
        HPDF_SetError(&pdf->error, HPDF_FILE_OPEN_ERROR, static_cast<HPDF_STATUS>(errno));
        HPDF_CheckError(&pdf->error);
        return false;
    }
    const int32_t size = VFile::Size(file);
    // An empty file counts as a read error.
    bool ok = size > 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        // A short read fails too, so libharu is given complete files only.
        ok = VFile::Read(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    // Saved before Close, which may change errno.
    const int error = errno;
    VFile::Close(file);
    if (!ok) {
        HPDF_SetError(&pdf->error, HPDF_FILE_IO_ERROR, static_cast<HPDF_STATUS>(error));
        HPDF_CheckError(&pdf->error);
    }
    return ok;
}

} // namespace

HPDF_Image LoadJpegImageFromFile(HPDF_Doc pdf, const char* fileName, TAttachmentList* attachments) {
    std::vector<HPDF_BYTE> bytes;
    // HPDF_HasDoc goes first, because ReadWholeImage writes to pdf->error.
    if (!HPDF_HasDoc(pdf) || !ReadWholeImage(pdf, fileName, attachments, bytes))
        return nullptr;
    return HPDF_LoadJpegImageFromMem(pdf, bytes.data(), static_cast<HPDF_UINT>(bytes.size()));
}

HPDF_Image LoadPngImageFromFile(HPDF_Doc pdf, const char* fileName, TAttachmentList* attachments) {
    std::vector<HPDF_BYTE> bytes;
    if (!HPDF_HasDoc(pdf) || !ReadWholeImage(pdf, fileName, attachments, bytes))
        return nullptr;
    return HPDF_LoadPngImageFromMem(pdf, bytes.data(), static_cast<HPDF_UINT>(bytes.size()));
}
