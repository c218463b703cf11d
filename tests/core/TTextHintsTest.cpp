// The text hints in their compact block: every entry pushed reads back exactly, whatever form the
// values force, through copies, trimming and storage moved into memory owned elsewhere.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/TTextHints.h"

namespace {

using Entries = std::vector<TTextHint>;

Entries Read(const TTextHints& h) {
    Entries out;
    for (const TTextHint& e : h)
        out.push_back(e);
    return out;
}

TTextHints Pushed(const Entries& entries, int32_t reserve) {
    TTextHints h;
    h.Reserve(reserve);
    for (const TTextHint& e : entries)
        h.Push(e.x, e.y, e.ch);
    return h;
}

struct HintCase {
    const char* name;
    Entries entries;
};

Entries ManyLines() {
    Entries out;
    for (int32_t line = 0; line < 300; ++line) // more lines than a byte could number
        for (int32_t k = 0; k < 5; ++k)
            out.push_back({200 + k * 149, line * 420, 'a' + k});
    return out;
}

Entries OneLine(int32_t n) {
    Entries out;
    for (int32_t k = 0; k < n; ++k)
        out.push_back({15973 + k * 174, 2680, 'A' + k % 26});
    return out;
}

// Small advances that add up beyond 16 bits, then one step back.
Entries LongRunThenBack() {
    Entries out;
    for (int32_t k = 0; k < 200; ++k)
        out.push_back({k * 200, 50, 'm'});
    out.push_back({100, 50, 'b'});
    return out;
}

const HintCase kCases[] = {
    {"one line of single-byte text", OneLine(12)},
    {"an advance wider than a byte", {{100, 5, 'W'}, {356, 5, 'W'}, {400, 5, 'i'}}},
    {"a step backwards", {{100, 5, 'a'}, {90, 5, 'b'}}},
    {"a long run that steps back beyond 16 bits", LongRunThenBack()},
    {"negative positions", {{-5000, -300, 'x'}, {-4800, -300, 'y'}, {-32000, -300, 'z'}}},
    {"an offset just beyond 16 bits", {{0, 0, 'a'}, {32767, 0, 'b'}, {-32768, 0, 'c'}, {32768, 0, 'd'}}},
    {"extreme values", {{INT32_MAX, INT32_MIN, 0}, {INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, INT32_MIN}}},
    {"wide characters", {{100, 0, 'E'}, {250, 0, 0x20AC}, {400, 0, 0xFFFF}, {550, 0, 'x'}}},
    {"a character beyond 16 bits", {{100, 7, 'a'}, {200, 7, 0x10000}}},
    {"negative characters", {{100, 7, 'a'}, {200, 7, -1}}},
    {"rotated text, every glyph on its own y", {{1000, 1000, 'r'}, {1100, 940, 'o'}, {1200, 880, 't'}}},
    {"many lines", ManyLines()},
    {"a bad coordinate among good ones", {{10, 20, 'a'}, {INT32_MIN + 1, 20, 'b'}, {30, 20, 'c'}}},
};

class TextHintsRoundTrip : public testing::TestWithParam<HintCase> {};

TEST_P(TextHintsRoundTrip, EveryEntryReadsBackThroughEveryStep) {
    const Entries& want = GetParam().entries;
    const int32_t n = static_cast<int32_t>(want.size());
    for (int32_t reserve : {0, 1, n}) {
        TTextHints h = Pushed(want, reserve);
        ASSERT_EQ(h.Count(), n);
        EXPECT_EQ(Read(h), want);
        for (int32_t i = 0; i < n; ++i)
            EXPECT_EQ(h[i], want[static_cast<size_t>(i)]) << i;

        TTextHints copy(h);
        EXPECT_EQ(copy.Capacity(), n);
        EXPECT_EQ(Read(copy), want);

        h.Trim();
        EXPECT_EQ(h.Capacity(), n);
        EXPECT_EQ(Read(h), want);

        // Moved into memory owned by someone else (a page), then changed: the change copies out.
        std::vector<uint32_t> memory(h.StorageBytes() / 4 + 1, 0xDEADBEEF);
        const std::string chars = h.SingleByteText() ? h.SingleByteText() : "(none)";
        h.MoveStorageTo(memory.data());
        EXPECT_EQ(Read(h), want);
        EXPECT_EQ(h.SingleByteText() ? h.SingleByteText() : "(none)", chars);
        TTextHints fromBorrowed;
        fromBorrowed.Assign(h);
        h.Push(1, 2, 3);
        Entries more = want;
        more.push_back({1, 2, 3});
        EXPECT_EQ(Read(h), more);
        EXPECT_EQ(Read(fromBorrowed), want);
        h.Clear();
        EXPECT_EQ(Read(fromBorrowed), want);
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, TextHintsRoundTrip, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HintCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// What a recorded page pays for a cell of text: far less than the twelve bytes an entry of the plain
// {x, y, ch} array.
TEST(TextHints, ALineOfSingleByteTextTakesTwoBytesAnEntry) {
    TTextHints h = Pushed(OneLine(40), 40);
    EXPECT_LE(h.StorageBytes(), 16u + 2u * 40u);
    h.Push(0, 99999, 'x'); // a second line far away widens the whole list once
    EXPECT_GT(h.StorageBytes(), 16u + 6u * 41u);
    EXPECT_EQ(h[40], (TTextHint{0, 99999, 'x'}));
    EXPECT_EQ(h[0], (TTextHint{15973, 2680, 'A'}));
}

// The characters of single-byte hints read as a text, at an even address; wider ones have none.
TEST(TextHints, SingleByteCharactersReadAsATerminatedText) {
    const struct {
        Entries entries;
        const char* text; // null: none
    } cases[] = {
        {OneLine(5), "ABCDE"},
        {{{100, 5, 'W'}, {356, 5, 'i'}, {300, 5, 'd'}}, "Wid"}, // wide and backward steps
        {{{100, 5, 'a'}, {200, 9, 'b'}}, nullptr},              // two lines
        {{{100, 5, 'a'}, {200, 5, 0x20AC}}, nullptr},           // a wide character
        {{}, nullptr},
    };
    for (const auto& c : cases) {
        for (int32_t reserve : {0, 40}) {
            TTextHints h = Pushed(c.entries, reserve);
            const char* text = h.SingleByteText();
            if (!c.text) {
                EXPECT_EQ(text, nullptr);
                continue;
            }
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.text);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(text) % 2, 0u);
            h.Trim();
            EXPECT_STREQ(h.SingleByteText(), c.text);
        }
    }
}

// Clearing forgets the wide form: the next list starts narrow again, with its own origin.
TEST(TextHints, AReservedListStartsAfreshFromItsFirstEntry) {
    TTextHints h;
    h.Reserve(4);
    h.Push(INT32_MIN, 0, -7); // wide from the first entry: re-encoded, not written past the room
    h.Push(0, 1, 1);
    EXPECT_EQ(Read(h), (Entries{{INT32_MIN, 0, -7}, {0, 1, 1}}));
    h.Reserve(4);
    h.Push(500, 600, 'q');
    h.Push(520, 600, 'r');
    EXPECT_EQ(Read(h), (Entries{{500, 600, 'q'}, {520, 600, 'r'}}));
    EXPECT_EQ(h.Capacity(), 4);
    h.Trim();
    EXPECT_LE(h.StorageBytes(), 16u + 2u * 2u);
}

} // namespace
