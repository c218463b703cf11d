// The text hints in their compact block: every entry pushed reads back exactly, whatever form the
// values force, through copies, trimming and storage moved into memory owned elsewhere.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <random>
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

// ---- against a plain model
// The list beside a std::vector of entries and the capacity rules of a plain growing array (Reserve n,
// grow by kStep, exact copies), under random operations whose values sit on every edge of the narrow
// forms: advances of 255/256 and -1, offsets of +-32767/32768 from the first entry, one step off the
// line, characters 0, 255/256, 65535/65536, negative and the int32 extremes.
namespace model {

struct TModel {
    Entries entries;
    int32_t capacity = 0;

    void Push(const TTextHint& e) {
        if (static_cast<int32_t>(entries.size()) == capacity)
            capacity += TTextHints::kStep;
        entries.push_back(e);
    }
};

// The bytes the narrowest form takes for entries (header included): what the list must use.
size_t NarrowestBytes(const Entries& entries) {
    const size_t n = entries.size();
    if (n == 0)
        return 0;
    bool run = true, line = true, plane = true;
    const int64_t x0 = entries[0].x, y0 = entries[0].y;
    int64_t previous = x0;
    for (const TTextHint& e : entries) {
        const int64_t dx = e.x - x0, dy = e.y - y0, advance = e.x - previous;
        const bool byteChar = e.ch >= 0 && e.ch <= 255, shortDx = dx >= -32768 && dx <= 32767;
        run = run && dy == 0 && advance >= 0 && advance <= 255 && byteChar;
        line = line && dy == 0 && shortDx && byteChar;
        plane = plane && shortDx && dy >= -32768 && dy <= 32767 && e.ch >= 0 && e.ch <= 65535;
        previous = e.x;
    }
    const size_t header = 12, even = (n + 1) & ~size_t{1};
    return header + (run ? even + n + 1 : line ? 2 * n + n + 1 : plane ? 6 * n : 12 * n);
}

// The characters up to the first zero when the narrowest form is a single-byte one, else none.
bool SingleByte(const Entries& entries) {
    const size_t n = entries.size(), bytes = NarrowestBytes(entries);
    return n > 0 && bytes != 12 + 6 * n && bytes != 12 + 12 * n;
}

class TValues {
public:
    explicit TValues(uint32_t seed) : rng_(seed) {}

    int32_t Pick(std::initializer_list<int64_t> edges) {
        const int64_t v = *(edges.begin() + Below(static_cast<uint32_t>(edges.size())));
        return Clamp(v);
    }
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }

    // The next entry after previous (first: the list's first entry, whose x and y the narrow forms
    // measure from).
    TTextHint Next(const TTextHint* first, const TTextHint* previous) {
        TTextHint e;
        if (!previous || Below(40) == 0) { // anywhere, extremes included
            e.x = Pick({0, 1, -1, 15973, INT32_MAX, INT32_MIN, INT32_MIN + 1, 40000, -40000});
            e.y = Pick({0, 2680, -300, INT32_MAX, INT32_MIN});
        } else {
            const uint32_t how = Below(10);
            if (how < 6) // an advance along the line, mostly within a byte
                e.x = Clamp(int64_t{previous->x} + Pick({0, 1, 100, 174, 254, 255, 256, 257, -1, -2, 300}));
            else if (how < 9) // an offset from the first entry on the edge of 16 bits
                e.x = Clamp(int64_t{first->x} + Pick({32767, 32768, -32768, -32769, 32766, -32767, 0}));
            else
                e.x = Clamp(int64_t{previous->x} + static_cast<int32_t>(Below(2001)) - 1000);
            e.y = Below(8) == 0 ? Clamp(int64_t{first->y} + Pick({1, -1, 32767, 32768, -32768, -32769, 420}))
                                : previous->y;
        }
        e.ch = Below(6) == 0
                   ? Pick({0, 1, 127, 128, 255, 256, 65535, 65536, -1, INT32_MIN, INT32_MAX, 0x20AC})
                   : static_cast<int32_t>('a' + Below(26));
        return e;
    }

private:
    static int32_t Clamp(int64_t v) {
        return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    }
    std::mt19937 rng_;
};

void ExpectSame(const TTextHints& h, const TModel& m, const char* step) {
    SCOPED_TRACE(step);
    const int32_t n = static_cast<int32_t>(m.entries.size());
    ASSERT_EQ(h.Count(), n);
    EXPECT_EQ(h.Capacity(), m.capacity);
    EXPECT_EQ(Read(h), m.entries);
    for (int32_t i = 0; i < n; ++i)
        ASSERT_EQ(h[i], m.entries[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(h.begin() == h.end(), n == 0);
    EXPECT_EQ(h.StorageBytes(), NarrowestBytes(m.entries));
    const char* text = h.SingleByteText();
    if (!SingleByte(m.entries)) {
        EXPECT_EQ(text, nullptr);
        return;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(text) % 2, 0u);
    std::string want;
    for (const TTextHint& e : m.entries) {
        if (e.ch == 0)
            break;
        want += static_cast<char>(e.ch);
    }
    EXPECT_EQ(std::string(text), want);
}

} // namespace model

TEST(TextHints, RandomOperationsAgreeWithAPlainListOfEntries) {
    using namespace model;
    TValues values(20261219);
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::vector<uint32_t>> pages; // memory given to MoveStorageTo, outliving h
        TTextHints h;
        TModel m;
        const int length = values.Below(50) == 0 ? 300 : static_cast<int>(values.Below(40));
        for (int step = 0; step < length + 4; ++step) {
            const uint32_t op = values.Below(100);
            const TTextHint* first = m.entries.empty() ? nullptr : &m.entries.front();
            const TTextHint* previous = m.entries.empty() ? nullptr : &m.entries.back();
            if (op < 80 || step < 2) {
                const TTextHint e = values.Next(first, previous);
                h.Push(e.x, e.y, e.ch);
                m.Push(e);
            } else if (op < 83) {
                const int32_t n = values.Pick({0, 1, 2, 7, 40, -3});
                h.Reserve(n);
                m.entries.clear();
                m.capacity = n > 0 ? n : 0;
            } else if (op < 85) {
                h.Clear();
                m = TModel();
            } else if (op < 88) {
                h.Trim();
                m.capacity = static_cast<int32_t>(m.entries.size());
            } else if (op < 92) { // into memory owned elsewhere, then read and changed from there
                pages.emplace_back(h.StorageBytes() / 4 + 1, 0xA5A5A5A5u);
                h.MoveStorageTo(pages.back().data());
                m.capacity = static_cast<int32_t>(m.entries.size());
            } else if (op < 95) {
                TTextHints copy(h);
                TModel exact{m.entries, static_cast<int32_t>(m.entries.size())};
                ExpectSame(copy, exact, "copy");
                copy.Push(1, 2, 3); // the copy is its own
                ExpectSame(h, m, "source after the copy changed");
            } else if (op < 97) {
                TTextHints other;
                other.Push(9, 9, 9);
                other = h;
                h = *&h; // self-assignment changes nothing
                ExpectSame(h, m, "self-assigned");
                TModel exact{m.entries, static_cast<int32_t>(m.entries.size())};
                ExpectSame(other, exact, "assigned");
            } else {
                ExpectSame(h, m, "on the way");
            }
            if (HasFatalFailure())
                return;
        }
        ExpectSame(h, m, "at the end");
        if (HasFatalFailure())
            return;
    }
}

} // namespace
