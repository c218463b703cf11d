/*
 * Checks the code that turns values into characters or checksums: the streams over a TStr, the
 * line-prefixing indentstream, TCrc32 and EscapeChar. The stream tests write through the object
 * under test and compare the target it fills, so the target is declared first and outlives the
 * stream. The CRC and escape tests run tables of inputs and expected results, with a trace for
 * each row so that a failure names it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

#include "core/EscapeChar.h"
#include "core/TCrc32.h"
#include "core/TStrStream.h"
#include "core/indentstream.h"
#include "tests/support/GroupingLocale.h"

TEST(TStrStream, AppendsAfterExistingTextAndDropsZeros) {
    TStr target("a");
    TStrStream s(&target);
    s << "bc" << 12;
    s.put('\0');
    // The length is passed because the literal holds a zero in the middle; of its three characters
    // only d and e arrive.
    s.write("d\0e", 3);
    EXPECT_STREQ(target.c_str(), "abc12de");
    TStrStream moved(std::move(s));
    moved << "!";
    EXPECT_STREQ(target.c_str(), "abc12de!");
}

// Writes hand the buffer runs that need not be terminated; the exact-size heap copy lets AddressSanitizer
// catch any read past the run.
TEST(TStrStream, ReadsNoFurtherThanTheRunItIsGiven) {
    const auto run = std::make_unique<char[]>(3); // no terminator after the three bytes
    std::memcpy(run.get(), "xyz", 3);
    TStr target;
    TStrStream(&target).write(run.get(), 3);
    EXPECT_STREQ(target.c_str(), "xyz");
    TStr limited("a");
    limited.Append(run.get(), 2); // the same through Append's limit
    EXPECT_STREQ(limited.c_str(), "axy");
}

TEST(TextStreams, NumbersAreInTheCLocaleWhateverTheGlobalLocale) {
    // The global locale is shared by the whole process and a stream takes it when constructed, so
    // it is swapped before the streams are made and put back before the checks.
    const std::locale previous = std::locale::global(GroupingLocale());
    TStr text;
    text.Stream() << 1234567 << ' ' << 2.5;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    indentstream(out, "  ") << 1234567 << ' ' << 2.5;
    std::locale::global(previous);
    EXPECT_STREQ(text.c_str(), "1234567 2.5");
    EXPECT_EQ(out.str(), "  1234567 2.5");
}

TEST(indentstream, PrefixesEveryLineWhenItsFirstCharacterComes) {
    std::ostringstream out;
    {
        indentstream in(&out, "  ");
        in << "a\n\nb";
    }
    // The empty line is prefixed too: its newline is its first character.
    EXPECT_EQ(out.str(), "  a\n  \n  b");
    std::ostringstream trailing;
    indentstream t(trailing, "> ");
    t << "x\n";
    EXPECT_EQ(trailing.str(), "> x\n"); // no dangling prefix after the last newline
}

TEST(indentstream, NestedPrefixesAddUp) {
    std::ostringstream out;
    indentstream level1(out, "  ");
    level1 << "Title\n";
    // level2 writes through level1, so an item gets two spaces from each, four in all, while
    // level1's own lines keep two.
    indentstream level2(level1, "  ");
    level2 << "item 1\nitem 2\n";
    level1 << "end\n";
    EXPECT_EQ(out.str(), "  Title\n    item 1\n    item 2\n  end\n");
}

TEST(TCrc32, StandardValues) {
    struct Case {
        const char* text;
        uint32_t crc;
    };
    const Case cases[] = {
        {"", 0x00000000u},         {"a", 0xE8B7BE43u},
        {"abc", 0x352441C2u},      {"123456789", 0xCBF43926u}, // the check value of the standard CRC-32
        {"plumless", 0x4DDB0C25u}, {"buckeroo", 0x4DDB0C25u},  // a known collision
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TCrc32 crc;
        EXPECT_EQ(crc.Update(c.text, static_cast<int>(std::string(c.text).size()), true), c.crc);
        EXPECT_EQ(crc.Value(), c.crc);
        EXPECT_EQ(TCrc32::Of(c.text), c.crc);
    }
}

TEST(TCrc32, ContinuesAcrossPiecesAndResets) {
    TCrc32 crc;
    crc.Update("a", 1, true);
    // With false the sum carries on from "a", so it equals the CRC of "abc" taken in one piece.
    EXPECT_EQ(crc.Update("bc", 2, false), 0x352441C2u);
    EXPECT_EQ(crc.Update("abc", 3, true), 0x352441C2u); // reset forgets the earlier bytes
    EXPECT_EQ(crc.Update("", 0, true), 0u);
}

TEST(EscapeChar, Table) {
    struct Case {
        uint16_t ch;
        std::string text;
    };
    // Control characters without a short form take two hex digits, codes from 256 take four, and
    // 127, 233 and 255 pass as one raw byte.
    const Case cases[] = {
        {9, "\\t"},          {10, "\\n"},         {13, "\\r"},   {'"', "\\\""}, {'\'', "\\'"},
        {'\\', "\\\\"},      {0, "\\x00"},        {1, "\\x01"},  {31, "\\x1f"}, {' ', " "},
        {'A', "A"},          {127, "\x7f"},       {233, "\xE9"}, {255, "\xFF"}, {256, "\\x0100"},
        {0x263A, "\\x263a"}, {0xFFFF, "\\xffff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ch);
        std::ostringstream out;
        EscapeChar(out, c.ch);
        EXPECT_EQ(out.str(), c.text);
    }
}
