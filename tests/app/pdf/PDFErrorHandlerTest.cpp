#include "app/pdf/PDFErrorHandler.h"

#include <gtest/gtest.h>

#include "app/pdf/TPDFException.h"

namespace {

struct NameCase {
    HPDF_STATUS code;
    const char* text; // the whole PDF error text with detail 7
};

// The ends of the table, its misspellings and the codes around it.
const NameCase NameCases[] = {
    {0x1001, "PDF ERROR - HPDF_ARRAY_COUNT_ERR detail_no=7"},
    {0x1015, "PDF ERROR - HPDF_FAILD_TO_ALLOC_MEM detail_no=7"},
    {0x105F, "PDF ERROR - HPDF_TTF_INVALID_FOMAT detail_no=7"},
    {0x1083, "PDF ERROR - HPDF_INVALID_U3D_DATA detail_no=7"},
    // Not in the table: codes libharu added later and the holes between its blocks.
    {0x1084, "PDF ERROR - UNKNOWN ERROR (4228) detail_no=7"},
    {0x106A, "PDF ERROR - UNKNOWN ERROR (4202) detail_no=7"},
    {0x1000, "PDF ERROR - UNKNOWN ERROR (4096) detail_no=7"},
};

} // namespace

TEST(PDFErrorText, NamesLibharuCodesAndMarksOthersUnknown) {
    for (const NameCase& c : NameCases)
        EXPECT_EQ(PDFErrorText(c.code, 7), c.text) << std::hex << c.code;
    EXPECT_EQ(PDFErrorText(0x2000, 5), "PDF ERROR - UNKNOWN ERROR (8192) detail_no=5");
}

TEST(PDFErrorHandler, RecordsTheFirstErrorAndThrowsItOnce) {
    PDFErrorHandler(0x1054, 3, nullptr);
    PDFErrorHandler(0x1001, 9, nullptr); // libharu reporting the same failure again while unwinding
    try {
        ThrowPendingPDFError(nullptr);
        FAIL() << "no exception";
    } catch (const TPDFException& e) {
        EXPECT_STREQ(e.Text(), "PDF ERROR - HPDF_PAGE_INVALID_SIZE detail_no=3");
    }
    EXPECT_NO_THROW(ThrowPendingPDFError(nullptr)); // the record is gone
}

TEST(PDFErrorHandler, FailingStatusWithoutRecordIsThrownWithDetailZero) {
    EXPECT_NO_THROW(ThrowPDFErrorOnFailure(nullptr, HPDF_OK));
    try {
        ThrowPDFErrorOnFailure(nullptr, HPDF_INVALID_PAGE);
        FAIL() << "no exception";
    } catch (const TPDFException& e) {
        EXPECT_STREQ(e.Text(), "PDF ERROR - HPDF_INVALID_PAGE detail_no=0");
    }
}
