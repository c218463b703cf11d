// TPDFImageCache: the PDF image objects of one document, each made once.
//
// Contract:
// - One per TPDFPrinter; SetDocument (from TPDFPrinter::Create) binds the document and drops every entry,
//   whose images belonged to the previous document. Entries live until then, failures included: a file
//   that failed is not tried again in the same document, so its message is written once.
// - Image keys are the file name in lower case; an OLE rendering's is "ole:" width ":" height ":" dpi ":"
//   and the resolved file.
// - JPEG and PNG files go to libharu as they are stored (from the attachments before the disk, app/pdf/
//   PDFFileAccess.h); their physical size comes from their header alone (JpegReadSize, the PNG reader's
//   Header read), so nothing is decoded twice and a JPEG is not decoded at all. Every other kind is loaded
//   with TBitMap and converted with SaveAsJpeg (quality 75, resolution 150) into a temporary file that is
//   removed on every path.
// - Failures never throw: a file that cannot be loaded writes "PDF Error loading image '<name>': " and the
//   libharu text (a JPEG or PNG the loaders refused: app/pdf/PDFFileAccess.h) or, for the other kinds,
//   "PDF Error loading image '<name>'" to the messages stream (may be null), resets the document's error
//   and gives a null image, for which the canvas draws a grey box.
// - OLE pictures: the cache keeps its own OLE objects (TOleObjectCache, by the file a name resolves to)
//   for as long as it lives. GetOLEImage(width, height: the rectangle) renders one into a white 24-bit
//   section of the rectangle at dpi, the object at its natural size from the top-left corner and cut off
//   at the section's edges, and embeds it as a JPEG of quality 75, once per file, size and resolution
//   ("ole:" keys use the resolved file, compared exactly); the canvas draws it onto the rectangle, so the
//   page shows the object unstretched. A load that fails is retried once after 200 ms; then
//   "PDF Error loading OLE '<name>' (<reason>)" is written, at every attempt, nothing is cached (the next
//   page tries again) and the result is null. A rectangle without a pixel at dpi gives null silently.
//   GetOLESize gives the extent, (-1, -1) when it cannot be loaded.
#pragma once

#include <hpdf.h>

#include <iosfwd>
#include <vector>

#include "canvas/ole/TOleObjectCache.h"
#include "core/TStr.h"
#include "core/TVector.h"
#include "platform/WinGdi.h"

class TAttachmentList;

class TPDFImageCache {
public:
    TPDFImageCache() = default;
    TPDFImageCache(const TPDFImageCache&) = delete;
    TPDFImageCache& operator=(const TPDFImageCache&) = delete;

    void SetDocument(HPDF_Doc document, HDC screenDC);

    // The image of a file, or null; width and height in hundredths of a millimetre (-1 when unknown).
    HPDF_Image GetImage(const char* fileName, TAttachmentList* attachments, std::ostream* messages,
                        int& width, int& height);
    HPDF_Image GetOLEImage(const char* fileName, int width, int height, int dpi, std::ostream* messages);
    // The size GetImage gives, without messages; (-1, -1) when there is no image.
    TVector GetBitmapSize(const char* fileName, TAttachmentList* attachments);
    TVector GetOLESize(const char* fileName);

    int Count() const { return static_cast<int>(entries_.size()); }

private:
    struct TEntry {
        TStr key;
        HPDF_Image image = nullptr;
        int width = -1;
        int height = -1;
    };

    const TEntry* Find(const TStr& key) const;
    void Store(TEntry entry);
    HPDF_Image Load(const char* fileName, TAttachmentList* attachments, std::ostream* messages, int& width,
                    int& height);
    // The rendering of an object into a bitmap of the rectangle (width x height, hundredths of a
    // millimetre) at dpi; null with the reason, or with empty set when the rectangle has no pixel.
    HPDF_Image RenderOle(const TOleObject& object, int width, int height, int dpi, TStr& reason, bool& empty);

    std::vector<TEntry> entries_; // sorted by key, byte-wise
    HPDF_Doc document_ = nullptr;
    HDC screenDC_ = nullptr;
    TOleObjectCache ole_; // lives as long as the cache, across documents
};
