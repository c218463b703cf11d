/*
 * Pins down the string class: its null and empty states, its stored form, how its buffer grows,
 * and what editing and formatting do to the text. The stored form is a signed 16-bit length, low
 * byte first, followed by the characters without a terminator, and a negative length stands for
 * null. Much of the rest rests on capacity counting the terminator, so a buffer of capacity n
 * holds n - 1 characters. Several tests run tables of cases on a fresh string each time, so a
 * failing case does not disturb the next.
 */
#include "core/TStr.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "core/TMemoryStream.h"
#include "core/TStrStream.h"

namespace {
// The check inside does not stop the caller: if Save fails, the failure is recorded and the bytes
// written so far are still returned.
std::vector<uint8_t> Saved(const TStr& s) {
    TMemoryOStream out;
    EXPECT_EQ(s.Save(out), 0);
    return out.Bytes();
}
} // namespace

TEST(TStr, NullAndEmptyReadAlikeButStoreApart) {
    TStr null;
    TStr empty("");
    EXPECT_TRUE(null.IsNull());
    EXPECT_FALSE(empty.IsNull());
    EXPECT_EQ(null.Compare(""), 0);
    EXPECT_EQ(empty.Compare(null.c_str()), 0);
    EXPECT_TRUE(null == empty);
    EXPECT_EQ(null.Length(), 0);
    EXPECT_EQ(empty.Length(), 0);
    std::ostringstream os;
    os << null << empty;
    EXPECT_EQ(os.str(), "");
    // The two compare equal, yet the difference survives storage: null is written as length -1 and
    // empty as length 0.
    EXPECT_EQ(Saved(null), (std::vector<uint8_t>{0xFF, 0xFF}));
    EXPECT_EQ(Saved(empty), (std::vector<uint8_t>{0x00, 0x00}));
    EXPECT_EQ(Saved(TStr("ab")), (std::vector<uint8_t>{0x02, 0x00, 'a', 'b'}));
}

TEST(TStr, CopyGivesTextButMoveKeepsNull) {
    TStr null;
    TStr copy(null);
    EXPECT_FALSE(copy.IsNull()); // a copy is always an allocated text
    TStr moved(std::move(null));
    EXPECT_TRUE(moved.IsNull());
    TStr assigned("x");
    assigned = TStr(); // assigning a null string gives the null string
    EXPECT_TRUE(assigned.IsNull());
    TStr fromNullPtr(static_cast<const char*>(nullptr));
    EXPECT_TRUE(fromNullPtr.IsNull());
}

// One stored form and the state expected after loading it. isNull and text are checked for failed
// loads too, so they also fix what a failure leaves behind.
struct LoadCase {
    const char* what;
    std::vector<uint8_t> bytes;
    int result;
    bool isNull;
    const char* text;
};

TEST(TStr, LoadStoredForms) {
    // The length is signed and low byte first: {0x00, 0x80} is 0x8000, which reads as -32768. A
    // cut inside the length leaves null, while a cut inside the text keeps the part that arrived.
    const LoadCase cases[] = {
        {"length 0 is an allocated empty text", {0x00, 0x00}, 0, false, ""},
        {"length -1 is the null string", {0xFF, 0xFF}, 0, true, ""},
        {"length -2 is the null string too", {0xFE, 0xFF}, 0, true, ""},
        {"length -32768 is the null string too", {0x00, 0x80}, 0, true, ""},
        {"three bytes", {0x03, 0x00, 'a', 'b', 'c'}, 0, false, "abc"},
        {"bytes after the text stay unread", {0x01, 0x00, 'a', 'b'}, 0, false, "a"},
        {"text cut short keeps what was read", {0x05, 0x00, 'a', 'b'}, -1, false, "ab"},
        {"length cut short", {0x01}, -1, true, ""},
        {"nothing at all", {}, -1, true, ""},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        TMemoryIStream in(c.bytes);
        // Starts with a text so that every case, failed ones included, proves the old content is
        // gone.
        TStr s("previous text");
        EXPECT_EQ(s.Load(in), c.result);
        EXPECT_EQ(s.IsNull(), c.isNull);
        EXPECT_STREQ(s.c_str(), c.text);
    }
}

TEST(TStr, SaveRefusesTextsTheLengthFieldCannotHold) {
    TStr longest(std::string(TStr::MaxStoredLength, 'x').c_str());
    TMemoryOStream out;
    ASSERT_EQ(longest.Save(out), 0);
    ASSERT_EQ(out.Bytes().size(), 2u + TStr::MaxStoredLength);
    // FF 7F is 0x7FFF, or 32767, the greatest length a signed 16-bit field can hold.
    EXPECT_EQ(out.Bytes()[0], 0xFF);
    EXPECT_EQ(out.Bytes()[1], 0x7F);
    TMemoryIStream in(out.Bytes());
    TStr back;
    ASSERT_EQ(back.Load(in), 0);
    EXPECT_EQ(back.Length(), TStr::MaxStoredLength);

    // One byte more would wrap the length to -32768 and read back as the null string.
    TStr tooLong(std::string(TStr::MaxStoredLength + 1, 'x').c_str());
    TMemoryOStream refused;
    EXPECT_EQ(tooLong.Save(refused), -1);
    // The length is checked before the first byte goes out, so a refused text leaves no partial
    // record in the stream.
    EXPECT_TRUE(refused.Bytes().empty());
}

TEST(TStr, SaveFailsWhenTheStreamFails) {
    // A full save of "abcd" takes six bytes, two for the length and four for the text, so each
    // limit cuts it short.
    for (size_t limit : {0u, 1u, 3u}) {
        SCOPED_TRACE(limit);
        TMemoryOStream out;
        out.SetLimit(limit); // fails inside the length (0, 1) or inside the text (3)
        EXPECT_EQ(TStr("abcd").Save(out), -1);
    }
}

TEST(TStr, AppendGrowthSteps) {
    TStr s;
    std::vector<int> capacities;
    for (int i = 0; i < 70; ++i) {
        s.AppendChar('a');
        // Notes a capacity only when it changes, so the list holds the growth steps and not one
        // value per character.
        if (capacities.empty() || capacities.back() != s.Capacity())
            capacities.push_back(s.Capacity());
    }
    // The first character needs 2 with its terminator. Steps of 16 follow up to 66, which is full
    // at 65 characters, so the next one triggers a step of 64 to 130, enough for all 70.
    EXPECT_EQ(capacities, (std::vector<int>{2, 18, 34, 50, 66, 130}));
    EXPECT_EQ(s.Length(), 70);
    // The step above 256 bytes.
    TStr big;
    big.Append(std::string(300, 'b').c_str());
    EXPECT_EQ(big.Capacity(), 301); // null string: reserved len + 1 up front
    // 300 characters and the terminator fill 301 exactly, so a single further character has to
    // grow the buffer.
    big.AppendChar('c');
    EXPECT_EQ(big.Capacity(), 301 + 256);
}

TEST(TStr, AppendDetails) {
    TStr s("abc");
    // A zero character adds nothing.
    s.AppendChar(0);
    EXPECT_STREQ(s.c_str(), "abc");
    // The count limits how much is taken, and the result points at the start of the added part,
    // not of the whole string. A count of -1, as used below, takes the whole source.
    char* at = s.Append("defgh", 2);
    EXPECT_STREQ(at, "de");
    EXPECT_STREQ(s.c_str(), "abcde");
    s.Append("xyz", -1);
    EXPECT_STREQ(s.c_str(), "abcdexyz");
    TStr fromNull;
    fromNull.Append("");
    EXPECT_FALSE(fromNull.IsNull()); // appending makes an allocated text
}

TEST(TStr, ReserveKeepsTheWholeText) {
    TStr s("hello world");
    // A request smaller than the text must not cut it.
    s.Reserve(3);
    EXPECT_STREQ(s.c_str(), "hello world");
    EXPECT_GE(s.Capacity() - 1, s.Length());
    s.Reserve(100);
    // Reserve takes the capacity itself, terminator included, whereas GetBuffer takes a character
    // count and adds one: GetBuffer(40) gives 41.
    EXPECT_EQ(s.Capacity(), 100);
    EXPECT_STREQ(s.c_str(), "hello world");
}

TEST(TStr, GetBufferIsAlwaysEmpty) {
    TStr s("abcdef");
    s.Reserve(11);
    char* same = s.GetBuffer(10); // capacity already 11: the buffer stays
    EXPECT_STREQ(s.c_str(), "");
    std::strcpy(same, "0123456789");
    EXPECT_STREQ(s.c_str(), "0123456789");
    // 40 characters do not fit in capacity 11, so the buffer has to grow and the pointer in same
    // must not be used after this.
    s.GetBuffer(40);
    EXPECT_EQ(s.Capacity(), 41);
    EXPECT_STREQ(s.c_str(), "");
    // A size whose capacity and allocation overflow int is refused before anything changes.
    std::strcpy(s.GetBuffer(3), "abc");
    EXPECT_THROW(s.GetBuffer(INT_MAX), std::bad_alloc);
    EXPECT_STREQ(s.c_str(), "abc");
}

// Every operation given this string's own text (or a pointer into it); under AddressSanitizer a freed
// source would show up here.
TEST(TStr, OperationsOnItsOwnText) {
    const std::string base(40, 'q'); // long enough that doubling reallocates
    struct Case {
        const char* what;
        void (*op)(TStr&);
        std::string expected;
    };
    // The string is 40 characters long, so offset 38 leaves "qq", and offset 30 with count 5 takes
    // five of the last ten. In the last case each of the 40 matches becomes 40 characters, giving
    // 1600; the source has to stay readable while the result is built.
    const Case cases[] = {
        {"self assignment", [](TStr& s) { s = *&s; }, base},
        {"assign own text", [](TStr& s) { s.Assign(s.c_str()); }, base},
        {"assign own tail", [](TStr& s) { s.Assign(s.c_str() + 38); }, "qq"},
        {"assign own text with small hint", [](TStr& s) { s.Assign(s.c_str(), 1); }, base},
        {"operator= own text", [](TStr& s) { s = s.c_str(); }, base},
        {"append own text", [](TStr& s) { s.Append(s.c_str()); }, base + base},
        {"append own tail", [](TStr& s) { s.Append(s.c_str() + 30, 5); }, base + "qqqqq"},
        {"operator+= own text", [](TStr& s) { s += s.c_str(); }, base + base},
        {"replace with own text", [](TStr& s) { s.ReplaceAll("q", s.c_str()); }, std::string(1600, 'q')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TStr s(base.c_str());
        c.op(s);
        EXPECT_EQ(std::string(s.c_str()), c.expected);
    }
}

TEST(TStr, ReplaceAll) {
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        const char* expected;
    };
    // In "aaa" the match at 0 uses up two characters and the search goes on at index 2, where a
    // lone "a" is left: "xa".
    const Case cases[] = {
        {"%a%%a%", "%a%", "x", "xx"}, {"aaa", "aa", "x", "xa"}, // occurrences do not overlap
        {"aXa", "a", "aa", "aaXaa"},                            // replaced text is not scanned again
        {"abc", "zz", "y", "abc"},                              // nothing found
        {"abc", "", "y", "abc"},                                // an empty search text changes nothing
        {"abcabc", "bc", "", "aa"},                             // replacing by nothing
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TStr s(c.text);
        s.ReplaceAll(c.find, c.replacement);
        EXPECT_STREQ(s.c_str(), c.expected);
    }
    TStr null;
    // With nothing to replace, null stays null, unlike Append(""), which allocates a text.
    null.ReplaceAll("a", "b");
    EXPECT_TRUE(null.IsNull());
}

TEST(TStr, CompareIsUnsignedAndLowerIsAscii) {
    // As a signed char 0xE9 would be -23 and sort before 'z'. The exact values 1, -1 and 0 are
    // expected, not just a sign.
    EXPECT_EQ(TStr("\xE9").Compare("z"), 1); // 0xE9 sorts after 'z' as an unsigned byte
    EXPECT_EQ(TStr("abc").Compare("abd"), -1);
    EXPECT_EQ(TStr("abc").Compare("abc"), 0);
    EXPECT_EQ(TStr().Compare(nullptr), 0);
    // 0xC9 lies outside A to Z and must come through unchanged. The '!' is no hex digit, so it
    // ends the escape.
    TStr s("AbZ\xC9!");
    s.ToLower();
    EXPECT_STREQ(s.c_str(), "abz\xC9!");
    TStr null;
    null.ToLower();
    EXPECT_TRUE(null.IsNull());
}

TEST(TStr, StreamAppendsFormattedItems) {
    TStr s("n: ");
    // The items go after the text already there. The result is read in a separate statement, once
    // the whole chain and any temporaries in it are finished.
    s.Stream() << "x=" << 3 << ' ' << 2.5 << TStr(" t") << -7;
    EXPECT_STREQ(s.c_str(), "n: x=3 2.5 t-7");
    TStr fresh;
    fresh.Stream() << "first"; // the first item is a text too, not a pointer value
    EXPECT_STREQ(fresh.c_str(), "first");
}
