// Encoding tables of the linear coders: the text with its control characters, the text line the
// groups carry, and the texts each symbology refuses.
#include "canvas/barcode/DrawBarCode.h"
#include "canvas/barcode/TBCCodabar.h"
#include "canvas/barcode/TBCCode128.h"
#include "canvas/barcode/TBCCode39.h"
#include "canvas/barcode/TBCInterleaved25.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

// The human-readable texts of all groups joined, as the text line shows them.
std::string TextLine(const TBCBarSet& coder) {
    std::string line;
    for (const TBCBarGroup& g : coder.Groups())
        line += g.text.c_str();
    return line;
}

// The groups' texts separated by "|", one entry per group (empty texts included).
std::string GroupTexts(const TBCBarSet& coder) {
    std::string out;
    bool first = true;
    for (const TBCBarGroup& g : coder.Groups()) {
        out += std::string(first ? "" : "|") + g.text.c_str();
        first = false;
    }
    return out;
}

std::string Dumped(TBCBarBase& coder) {
    std::ostringstream os;
    coder.Dump(os);
    return os.str();
}

// An encoded Code 128 text as its symbol values.
std::string Values128(const char* encoded) {
    std::string out;
    for (const char* p = encoded; *p; ++p)
        out += std::string(p == encoded ? "" : " ") +
               std::to_string(TBCCode128::CodeValue(static_cast<unsigned char>(*p)));
    return out;
}

// ---- Codabar and Code 39 ---------------------------------------------------------------------------------

struct AltCase {
    int type;             // bctCodabar or bctCode39
    const char* text;     // the caller's text
    int mode;             // Encode mode bits
    const char* full;     // AddControlChars' result
    const char* textLine; // what the groups show
};

class AlternateCoders : public testing::TestWithParam<AltCase> {};

TEST_P(AlternateCoders, AddControlCharsAndTextLine) {
    const AltCase& c = GetParam();
    auto coder = MakeBarCoder(c.type);
    auto* alt = static_cast<TBCAlternateCoder*>(coder.get());
    bool ok = true;
    EXPECT_STREQ(alt->AddControlChars(c.text, c.mode, &ok).c_str(), c.full);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(coder->Encode(c.text, false, c.mode));
    EXPECT_EQ(alt->Groups().size(), std::string(c.full).size());
    EXPECT_EQ(TextLine(*alt), c.textLine);
}

INSTANTIATE_TEST_SUITE_P(Table, AlternateCoders,
                         testing::Values(
                             // Codabar: a + 1 + 2 + 3 + b = 16 + 6 + 17 = 39; (16 - 39 mod 16) mod 16 = 9.
                             AltCase{bctCodabar, "123", 0, "a1239b", "123"},
                             // 16 + 7 + 8 + 17 = 48: the check is 0.
                             AltCase{bctCodabar, "78", 0, "a780b", "78"},
                             // 1 + 2 + 10 + 11 + 12 + 13 + 14 + 15 = 78, plus 33 = 111; 16 - 111 mod 16 = 1.
                             AltCase{bctCodabar, "12-$:/.+", 0, "a12-$:/.+1b", "12-$:/.+"},
                             // No check: the last data character is shown.
                             AltCase{bctCodabar, "123", bcmNoCheck, "a123b", "123"},
                             AltCase{bctCodabar, "123", bcmTextPerChar, "a1239b", "a1239b"},
                             // a + b = 33; 16 - 33 mod 16 = 15 = "+".
                             AltCase{bctCodabar, "", 0, "a+b", ""},
                             // Code 39: A (10) + B (11) = 21 = "L".
                             AltCase{bctCode39, "AB", 0, "*ABL*", "AB"},
                             AltCase{bctCode39, "AB", bcmNoCheck, "*AB*", "AB"},
                             AltCase{bctCode39, "AB", bcmTextPerChar, "*ABL*", "*ABL*"},
                             // 38 + 39 + 40 + 41 + 42 = 200 = 4 * 43 + 28 = "S".
                             AltCase{bctCode39, " $/+%", 0, "* $/+%S*", " $/+%"},
                             // Nothing to sum: the check is "0", and it is hidden.
                             AltCase{bctCode39, "", 0, "*0*", ""}));

// Characters a symbology has no pattern for, and start/stop characters inside the data, are refused
// whole: leaving them out would make a symbol that scans as other data.
struct RefusedCase {
    int type;
    const char* text;
    bool raw;
};

class RefusedTexts : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTexts, EncodeFailsAndLeavesNoGroups) {
    const RefusedCase& c = GetParam();
    auto coder = MakeBarCoder(c.type);
    auto* set = static_cast<TBCBarSet*>(coder.get());
    ASSERT_TRUE(coder->Encode("00", false, 0)); // groups from before must go too
    EXPECT_FALSE(coder->Encode(c.text, c.raw, 0));
    EXPECT_TRUE(set->Groups().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedTexts,
    testing::Values(RefusedCase{bctCodabar, "1A2", false},       // upper case has no pattern
                    RefusedCase{bctCodabar, "1a2", false},       // a start/stop letter inside the data
                    RefusedCase{bctCodabar, "a1Xb", true},       // raw, no pattern
                    RefusedCase{bctCode39, "ab", false},         // lower case has no pattern
                    RefusedCase{bctCode39, "A*B", false},        // the start/stop inside the data
                    RefusedCase{bctCode39, "*A\xe9*", true},     // raw, no pattern
                    RefusedCase{bctCode128, "A\x7f", false},     // DEL has no value in set B
                    RefusedCase{bctCode128, "\x85", false},      // above FNC4: no value anywhere
                    RefusedCase{bctCode128, "\x7f", true},       // raw: no code byte
                    RefusedCase{bctInterleaved25, "12a", false}, // digits only
                    RefusedCase{bctInterleaved25, "1-", false},  // the filler is the coder's own
                    RefusedCase{bctInterleaved25, "123", true},  // raw of odd length
                    RefusedCase{bctInterleaved25, "1a", true},   // raw with a letter
                    RefusedCase{bctInterleaved25, "-1", true})); // raw filler not at the end

TEST(Code39, GroupsStartWithAGapAfterTheFirstAndExpandElements) {
    TBCCode39 c;
    ASSERT_TRUE(c.Encode("*A*", true, bcmTextPerChar));
    // "*" 010010100, "A" 100001001: even elements are bars, odd ones spaces, "1" wide.
    EXPECT_EQ(Dumped(c), "CODE39 [bSbsBsBsb-*] [iBsbsbSbsB-A] [ibSbsBsBsb-*]");
}

TEST(Codabar, ElementsExpandToFourBarsAndThreeSpaces) {
    TBCCodabar c;
    ASSERT_TRUE(c.Encode("a1b", true, bcmNoCheck));
    // "a" 0011010, "1" 0000110, "b" 0101001; raw: the letters a to d show only with mode 0x02.
    EXPECT_EQ(Dumped(c), "CODABAR [bsBSbSb] [ibsbsBSb-1] [ibSbSbsB]");
}

// ---- Code 128 ------------------------------------------------------------------------------------------

struct Case128 {
    const char* text;     // input bytes
    int mode;             // Encode mode bits
    const char* values;   // the encoded symbol values
    const char* textLine; // the groups' texts joined
};

class Code128Sets : public testing::TestWithParam<Case128> {};

TEST_P(Code128Sets, ChoosesSetsAndCheck) {
    const Case128& c = GetParam();
    TBCCode128 coder;
    bool ok = true;
    TStr encoded = coder.AddControlChars(c.text, c.mode, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Values128(encoded.c_str()), c.values);
    ASSERT_TRUE(coder.Encode(c.text, false, c.mode));
    EXPECT_EQ(TextLine(coder), c.textLine);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Code128Sets,
    testing::Values(
        // START C, 12, 34; check (105 + 12 + 2 * 34) mod 103 = 82.
        Case128{"1234", 0, "105 12 34 82 106", "1234"},
        // Three digits stay in set B: (104 + 17 + 2 * 18 + 3 * 19) mod 103 = 8.
        Case128{"123", 0, "104 17 18 19 8 106", "123"},
        // (104 + 65 + 2 * 66) mod 103 = 95.
        Case128{"ab", 0, "104 65 66 95 106", "ab"},
        // (104 + 33 + 2 * 34) mod 103 = 102.
        Case128{"AB", 0, "104 33 34 102 106", "AB"},
        // The tab is followed by a lower-case letter: SHIFT, the tab read in set A (73), b in set B.
        // (104 + 33 + 2 * 98 + 3 * 73 + 4 * 66) mod 103 = 816 mod 103 = 95.
        Case128{"A\tb", 0, "104 33 98 73 66 95 106", "A[HT]b"},
        // Followed by an upper-case letter: CODE A, and C is read in set A (35).
        // (104 + 33 + 2 * 101 + 3 * 73 + 4 * 35) mod 103 = 698 mod 103 = 80.
        Case128{"A\tC", 0, "104 33 101 73 35 80 106", "A[HT]C"},
        // A control character first: START A, CR (77). (103 + 77 + 2 * 33) mod 103 = 246 mod 103 = 40.
        Case128{"\rA", 0, "103 77 33 40 106", "[CR]A"},
        // In set A a lower-case letter at the end switches to B: CODE B, a.
        // (103 + 77 + 2 * 100 + 3 * 65) mod 103 = 575 mod 103 = 60.
        Case128{"\ra", 0, "103 77 100 65 60 106", "[CR]a"},
        // Lower case between control characters is shifted.
        // (103 + 77 + 2 * 98 + 3 * 65 + 4 * 77) mod 103 = 879 mod 103 = 55.
        Case128{"\ra\r", 0, "103 77 98 65 77 55 106", "[CR]a[CR]"},
        // 0x80 is NUL: a control character, coded in set A as 64. (103 + 64) mod 103 = 64.
        Case128{"\x80", 0, "103 64 64 106", "[NUL]"},
        // After set B, NUL switches to A: (104 + 88 + 2 * 101 + 3 * 64) mod 103 = 586 mod 103 = 71.
        Case128{"x\x80", 0, "104 88 101 64 71 106", "x[NUL]"},
        // FNC1 to FNC4 in set B (FNC4 is 100 there).
        // (104 + 102 + 2 * 97 + 3 * 96 + 4 * 100) mod 103 = 1088 mod 103 = 58.
        Case128{"\x81\x82\x83\x84", 0, "104 102 97 96 100 58 106", "[F1][F2][F3][F4]"},
        // Four digits after a letter: CODE C; one digit left goes back to B.
        // (104 + 33 + 2 * 99 + 3 * 12 + 4 * 34 + 5 * 100 + 6 * 21) mod 103 = 1133 mod 103 = 0.
        Case128{"A12345", 0, "104 33 99 12 34 100 21 0 106", "A12345"},
        // No check: the last data character stays visible.
        Case128{"AB", bcmNoCheck, "104 33 34 106", "AB"},
        // Text per character shows the start, check and stop labels too.
        Case128{"1234", bcmTextPerChar, "105 12 34 82 106", "<c>123482<x>"},
        // An empty text is a valid empty symbol: START B, check 1, STOP.
        Case128{"", 0, "104 1 106", ""}));

TEST(Code128, CheckOfTheStartAndDataIsInsertedBeforeStop) {
    // The check value 102 is stored as the byte 8 (values 95 to 106 are the bytes 1 to 12).
    TBCCode128 c;
    bool ok = true;
    TStr encoded = c.AddControlChars("AB", 0, &ok);
    EXPECT_EQ(encoded.c_str()[3], 8);
    EXPECT_EQ(TBCCode128::CodeByte(0), ' ');
    EXPECT_EQ(TBCCode128::CodeByte(106), 12);
    EXPECT_EQ(TBCCode128::CodeValue(0), -1);
    EXPECT_EQ(TBCCode128::CodeValue(13), -1);
    EXPECT_EQ(TBCCode128::CodeValue(127), -1);
}

TEST(Code128, WidthTableIsAValidSymbology) {
    // Every value is 11 modules (STOP 13) with an even number of bar modules, and no two are alike.
    std::set<std::string> seen;
    for (int v = 0; v <= TBCCode128::STOP; ++v) {
        std::string w = TBCCode128::Widths(v);
        int sum = 0;
        int bars = 0;
        for (size_t k = 0; k < w.size(); ++k) {
            sum += w[k] - '0';
            if (k % 2 == 0)
                bars += w[k] - '0';
        }
        EXPECT_EQ(sum, v == TBCCode128::STOP ? 13 : 11) << v;
        EXPECT_EQ(bars % 2, 0) << v;
        EXPECT_TRUE(seen.insert(w).second) << v;
    }
}

TEST(Code128, PatternsAreNarrowModulesWithoutGaps) {
    TBCCode128 c;
    ASSERT_TRUE(c.Encode("A", false, bcmNoCheck));
    // START B 211214, A (33) 111323, STOP 2331112; the "i" letters draw nothing here.
    EXPECT_EQ(Dumped(c), "CODE128 [bbsbssbssss] [ibsbsssbbsss-A] [ibbsssbbbsbsbb]");
    EXPECT_FALSE(c.HasInterCharGap());
}

TEST(Code128, SetLettersFollowShiftsAndSwitches) {
    TBCCode128 c;
    ASSERT_TRUE(c.Encode("A\tb\x80", false, bcmTextPerChar));
    // START B, A, SHIFT, tab (read in A), b, CODE A, NUL, check, STOP.
    EXPECT_STREQ(c.SetLetters().c_str(), "BBBABBAAA");
    // The check, (104 + 33 + 2 * 98 + 3 * 73 + 4 * 66 + 5 * 101 + 6 * 64) mod 103 = 57, is "Y" in set A.
    EXPECT_EQ(GroupTexts(c), "<b>|A|<SH>|[HT]|b|<A>|[NUL]|Y|<x>");
}

TEST(Code128, RawTextWithoutStartCodeHasNoTexts) {
    TBCCode128 c;
    // Two data values and STOP: the codes draw, but no set can be known for their labels.
    const char raw[] = {33, 34, 12, 0};
    ASSERT_TRUE(c.Encode(raw, true, bcmTextPerChar));
    EXPECT_EQ(c.Groups().size(), 3u);
    EXPECT_EQ(TextLine(c), "");
}

// ---- Interleaved 2 of 5 --------------------------------------------------------------------------------

struct Case25 {
    const char* text;
    int mode;
    const char* full;       // the completed text
    const char* groupTexts; // per group, "|" between
};

class Interleaved25 : public testing::TestWithParam<Case25> {};

TEST_P(Interleaved25, CompletesAndLabelsPairs) {
    const Case25& c = GetParam();
    EXPECT_STREQ(TBCInterleaved25::Complete(c.text, c.mode).c_str(), c.full);
    TBCInterleaved25 coder;
    ASSERT_TRUE(coder.Encode(c.text, false, c.mode));
    EXPECT_EQ(GroupTexts(coder), c.groupTexts);
}

INSTANTIATE_TEST_SUITE_P(Table, Interleaved25,
                         testing::Values(
                             // 1 * 3 + 2 + 3 * 3 = 14: check 6, no filler; the check digit is not shown.
                             Case25{"123", 0, "1236", "|12|3|"},
                             // An odd count gets a leading 0: 0 * 3 + 1 + 2 * 3 = 7, check 3.
                             Case25{"12", 0, "0123", "|01|2|"},
                             // 0 * 3 + 5 + 5 * 3 = 20: check 0.
                             Case25{"55", 0, "0550", "|05|5|"},
                             // Trailing filler instead of the leading 0: 1 * 3 + 2 = 5, check 5, then "-".
                             Case25{"12", bcmTrailFiller, "125-", "|12||"},
                             // No check: both digits of every pair are shown.
                             Case25{"12", bcmNoCheck, "12", "|12|"},
                             Case25{"123", bcmNoCheck, "0123", "|01|23|"},
                             Case25{"123", bcmNoCheck | bcmTrailFiller, "123-", "|12|3-|"},
                             // Text per character shows the start and stop as A and B.
                             Case25{"12", bcmTextPerChar, "0123", "A|01|23|B"}));

TEST(Interleaved25, PairsInterleaveBarsAndSpaces) {
    TBCInterleaved25 c;
    ASSERT_TRUE(c.Encode("12", true, bcmNoCheck));
    // 1 = 10001 in the bars, 2 = 01001 in the spaces.
    EXPECT_EQ(Dumped(c), "INTERLEAVED 2/5 [bsbs] [BsbSbsbsBS-12] [Bsb]");
}

TEST(Interleaved25, RawFillerAtTheEndIsAllNarrow) {
    TBCInterleaved25 c;
    ASSERT_TRUE(c.Encode("5-", true, 0));
    // 5 = 10100 in the bars, the filler 00000 in the spaces; the filler is never shown.
    EXPECT_EQ(Dumped(c), "INTERLEAVED 2/5 [bsbs] [BsbsBsbsbs] [Bsb]");
}

} // namespace
