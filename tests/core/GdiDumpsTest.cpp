/*
 * Checks the text dumps of LOGFONTA and TEXTMETRICA, which write one labelled line per field. Each
 * case starts from a zeroed structure and sets a few fields, so the others must print as 0. A dump
 * opens with a newline and ends without one, which lets two dumps follow each other on one stream
 * without a blank line between them.
 */
#include "core/GdiDumps.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

#include "tests/support/GroupingLocale.h"

namespace {

TEST(GdiDumps, LogFontListsEveryFieldWithBytesAsNumbers) {
    LOGFONTA font{};
    font.lfHeight = -12;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfCharSet = 238; // a byte above 127 must print as a number, not as a character
    font.lfPitchAndFamily = 34;
    std::strcpy(font.lfFaceName, "Arial");
    std::ostringstream os;
    DumpLogFont(os, font);
    EXPECT_EQ(os.str(), "\n"
                        "lfHeight.........: -12\n"
                        "lfWidth..........: 0\n"
                        "lfEscapement.....: 0\n"
                        "lfOrientation....: 0\n"
                        "lfWeight.........: 700\n"
                        "lfItalic.........: 1\n"
                        "lfUnderline......: 0\n"
                        "lfStrikeOut......: 0\n"
                        "lfCharSet........: 238\n"
                        "lfOutPrecision...: 0\n"
                        "lfClipPrecision..: 0\n"
                        "lfQuality........: 0\n"
                        "lfPitchAndFamily.: 34\n"
                        "lfFaceName.......: [Arial]");
}

TEST(GdiDumps, LogFontFaceNameFillingAllBytesStopsAtTheField) {
    LOGFONTA font{};
    // The field holds 32 bytes and now has no end mark, so the dump must stop by the field's size.
    // The bracket expected right after the 32nd 'x' proves that it does.
    std::memset(font.lfFaceName, 'x', sizeof font.lfFaceName); // no terminator
    std::ostringstream os;
    DumpLogFont(os, font);
    EXPECT_NE(os.str().find("[" + std::string(32, 'x') + "]"), std::string::npos);
}

TEST(GdiDumps, TextMetricEndsWithCharSetAndNoNewline) {
    TEXTMETRICA tm{};
    tm.tmHeight = 16;
    tm.tmAscent = 13;
    tm.tmFirstChar = 32;
    tm.tmLastChar = 255;
    tm.tmCharSet = 0;
    std::ostringstream os;
    DumpTextMetric(os, tm);
    std::string s = os.str();
    EXPECT_EQ(s.rfind("\ntmHeight............: 16\ntmAscent............: 13\n", 0), 0u) << s;
    // The character fields are single bytes, so 255 must come out as digits here too.
    EXPECT_NE(s.find("\ntmLastChar..........: 255\n"), std::string::npos);
    EXPECT_NE(s.find("\ntmPitchAndFamily....: 0\ntmCharSet...........: 0"), std::string::npos);
    EXPECT_EQ(s.back(), '0');
    // One newline stands before each of the 20 fields and none after the last, so a field left out
    // or a newline added at the end changes the count.
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 20);
}

// Trace streams may carry the user's locale; the dumps still write plain numbers and leave the stream's
// locale as it was.
TEST(GdiDumps, WriteTheCLocaleOnAnyStream) {
    LOGFONTA font{};
    font.lfHeight = -1200;
    TEXTMETRICA tm{};
    tm.tmHeight = 1500;
    std::ostringstream os;
    // This locale groups thousands with a dot, so a dump that used it would write -1.200 instead
    // of -1200.
    os.imbue(GroupingLocale());
    DumpLogFont(os, font);
    DumpTextMetric(os, tm);
    // Written after both dumps, this number shows whether the stream got its locale back: it must
    // read 1.920, not 1920.
    os << " " << 1920;
    std::string s = os.str();
    EXPECT_NE(s.find("lfHeight.........: -1200\n"), std::string::npos) << s;
    EXPECT_NE(s.find("tmHeight............: 1500\n"), std::string::npos) << s;
    EXPECT_EQ(s.substr(s.size() - 6), " 1.920"); // the caller's own number, in its locale
}

} // namespace
