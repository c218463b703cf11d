// libFuzzer target: arbitrary bytes as a PNG attachment painted on a PDF page through the PDF image cache
// (the program's reader, then libharu's loader or the decoded pixels with their soft mask), and the
// document saved by libharu to memory. A failure is a message with libharu's text and no image; an image
// has a size and goes into the saved document. Chunk CRCs are mended first (tests/support/
// ImageFuzzInput.h), so that mutations reach libpng and libharu past the checksums.
#include <hpdf.h>

#include <sstream>

#include "app/pdf/PDFErrorHandler.h"
#include "app/pdf/PDFTrace.h"
#include "app/pdf/TPDFImageCache.h"
#include "platform/WinUser.h"
#include "tests/support/FuzzTarget.h"
#include "tests/support/ImageFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxImageFuzzInput)
        return 0;
    FuzzLimitPictures();
    static HDC screen = GetDC(nullptr); // the headless screen, for the other kinds' conversions
    const std::vector<uint8_t> png = PngWithCrcsMended(data, size);
    auto list = FuzzAttachment("fuzz.png", png.data(), png.size());
    HPDF_Doc pdf = TraceHPDF_New(PDFErrorHandler, nullptr);
    FUZZ_CHECK(pdf != nullptr);
    {
        TPDFImageCache cache;
        cache.SetDocument(pdf, screen);
        HPDF_Page page = TraceHPDF_AddPage(pdf);
        std::ostringstream messages;
        int width = -1, height = -1;
        HPDF_Image image = cache.GetImage("fuzz.png", list.get(), &messages, width, height);
        if (image) {
            FUZZ_CHECK(messages.str().empty());
            FUZZ_CHECK(width >= 0 && height >= 0);
            TraceHPDF_Page_DrawImage(page, image, 10, 10, 200, 100);
            FUZZ_CHECK(HPDF_SaveToStream(pdf) == HPDF_OK);
            FUZZ_CHECK(HPDF_GetStreamSize(pdf) > 0);
        } else {
            FUZZ_CHECK(messages.str().rfind("PDF Error loading image 'fuzz.png': PDF ERROR - ", 0) == 0);
            FUZZ_CHECK(width == -1 && height == -1);
        }
        cache.SetDocument(nullptr, screen);
    }
    TraceHPDF_Free(pdf);
    return 0;
}
