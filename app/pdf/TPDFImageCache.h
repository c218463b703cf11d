// TPDFImageCache: the PDF image objects of one document, each made once.
//
// Contract:
// - One per TPDFPrinter; SetDocument (from TPDFPrinter::Create) binds the document and drops every entry,
//   whose images belonged to the previous document. Entries live until then, failures included: a file
//   that failed is not tried again in the same document, so its message is written once.
// - Image keys are the file name in lower case; an OLE rendering's is "ole:" width ":" height ":" dpi ":"
//   and the resolved file.
// - JPEG and PNG files go to libharu as they are stored (from the attachments before the disk, app/pdf/
//   PDFFileAccess.h); their physical size comes from the program's own loader. Every other kind is loaded
//   with TBitMap and converted with SaveAsJpeg (quality 75, resolution 150) into a temporary file that is
//   removed on every path.
// - Failures never throw: a file that cannot be loaded writes "PDF Error loading image '<name>'" (with
//   ": " and the libharu text when libharu refused it) to the messages stream (may be null), resets the
//   document's error and gives a null image, for which the canvas draws a grey box.
// - OLE pictures: the cache keeps its own OLE objects (TOleObjectCache, by the file a name resolves to)
//   for as long as it lives. GetOLEImage renders one at dpi into a white 24-bit section at the object's
//   extent and embeds it as a JPEG of quality 75, once per file, size and resolution ("ole:" keys use the
//   resolved file, compared exactly). A load that fails is retried once after 200 ms; then
//   "PDF Error loading OLE '<name>' (<reason>)" is written once per file and document, nothing is cached (the
//   next page tries again) and the result is null. GetOLESize gives the extent, (-1, -1) when it cannot be
//   loaded.
#pragma once

#include <hpdf.h>

#include <iosfwd>
#include <set>
#include <string>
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
    HPDF_Image RenderOle(const TOleObject& object, int dpi, TStr& reason);

    std::vector<TEntry> entries_; // sorted by key, byte-wise
    HPDF_Doc document_ = nullptr;
    HDC screenDC_ = nullptr;
    TOleObjectCache ole_;               // lives as long as the cache, across documents
    std::set<std::string> oleReported_; // resolved OLE files whose failure was written
};
