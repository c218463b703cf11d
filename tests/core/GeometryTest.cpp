// Points, rectangles, flags and ids: undefined-aware arithmetic, plain readings, prints and stream forms.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/TFlag.h"
#include "core/TMemoryStream.h"
#include "core/TRect.h"
#include "core/TVector.h"
#include "tests/support/Printed.h"

namespace {

constexpr int32_t B = BadValue;

TEST(TVectorTest, AddKeepsUndefinedPerCoordinate) {
    struct Case {
        TVector a, b, sum;
        const char* printed;
    } cases[] = {
        {{5, B}, {1, 2}, {6, B}, "(6,*BAD*)"},
        {{1, 2}, {B, B}, {B, B}, "(*BAD*,*BAD*)"},
        {{-3, 7}, {3, -7}, {0, 0}, "(0,0)"},
        // Wraps through uint32 as the 32-bit program did, instead of overflowing.
        {{INT32_MAX, 0}, {1, 0}, {INT32_MIN, 0}, "(-2147483648,0)"},
        {{INT32_MIN, 0}, {-1, 0}, {INT32_MAX, 0}, "(2147483647,0)"},
    };
    for (const Case& c : cases) {
        TVector s = TVector::Add(c.a, c.b);
        EXPECT_EQ(s.x, c.sum.x) << c.printed;
        EXPECT_EQ(s.y, c.sum.y) << c.printed;
        EXPECT_EQ(Printed(s), c.printed);
    }
}

TEST(TVectorTest, SubtractionNegatesOnlyDefinedCoordinates) {
    TVector d = TVector(10, B) - TVector(3, 4);
    EXPECT_EQ(d.x, 7);
    EXPECT_EQ(d.y, B);
    EXPECT_EQ((-TVector(B, INT32_MIN)).x, B);
    EXPECT_EQ((-TVector(B, INT32_MIN)).y, INT32_MIN); // 0 - INT32_MIN wraps to itself
    EXPECT_EQ((TVector(INT32_MIN, 0) - TVector(1, 0)).x, INT32_MAX);
}

TEST(TVectorTest, EqualityReadsUndefinedAsMinus12345) {
    EXPECT_TRUE(TVector(B, 3) == TVector(-12345, 3));
    EXPECT_TRUE(TVector() == TVector()); // two bad points are equal
    EXPECT_FALSE(TVector(B, 3) == TVector(B, 4));
    EXPECT_FALSE(TVector().IsValid());
    EXPECT_FALSE(TVector(0, B).IsValid());
    EXPECT_TRUE(TVector(-12345, 0).IsValid());
}

TEST(TRectTest, WidthHeightSizeKeepUndefined) {
    TRect r(0, 0, 100, B);
    EXPECT_EQ(r.Width(), B); // although x1 and x2 are defined
    EXPECT_EQ(r.Height(), B);
    EXPECT_EQ(r.Size().x, 100);
    EXPECT_EQ(r.Size().y, B);
    TRect wide(INT32_MIN, 0, INT32_MAX, 5);
    EXPECT_EQ(wide.Width(), -1); // 0xFFFFFFFF through uint32
    EXPECT_EQ(wide.Height(), 5);
}

TEST(TRectTest, OffsetMovesBothCorners) {
    TRect r(1, 2, 3, 4);
    r += TVector(10, B);
    EXPECT_EQ(Printed(r), "{(11,*BAD*),(13,*BAD*)}");
    TRect s(0, 0, 1, 1);
    s.Offset(TVector(INT32_MAX, -1));
    EXPECT_EQ(s.p2.x, INT32_MIN);
    EXPECT_EQ(s.p1.y, -1);
}

TEST(TRectTest, UnionTable) {
    struct Case {
        TRect a, b;
        const char* result;
    } cases[] = {
        {{B, 0, 10, 10}, {5, 5, 8, 8}, "{(5,5),(8,8)}"},       // a bad rect becomes the other
        {{0, 0, 10, 10}, {5, 5, 20, 8}, "{(0,0),(20,10)}"},    // each side widens on its own
        {{0, 0, 10, 10}, {-1, -2, 3, 4}, "{(-1,-2),(10,10)}"}, //
        // other's undefined x1 reads as -12345 < 0 and is taken over as stored.
        {{0, 0, 10, 10}, {B, 1, 2, 3}, "{(*BAD*,0),(10,10)}"},
        {{-20000, 0, 10, 10}, {B, 1, 2, 3}, "{(-20000,0),(10,10)}"},
    };
    for (const Case& c : cases) {
        TRect u = c.a;
        u.Union(c.b);
        EXPECT_EQ(Printed(u), c.result);
    }
}

TEST(TRectTest, ContainsReadsPlainNumbers) {
    TRect outer(0, 0, 100, 100);
    EXPECT_TRUE(outer.Contains(TRect(0, 0, 100, 100)));
    EXPECT_TRUE(outer.Contains(TRect(10, 10, 20, 20)));
    EXPECT_FALSE(outer.Contains(TRect(10, 10, 101, 20)));
    EXPECT_FALSE(outer.Contains(TRect(B, 10, 20, 20))); // -12345 < 0
    EXPECT_TRUE(TRect(-20000, 0, 10, 10).Contains(TRect(B, 0, 10, 10)));
}

TEST(TRectTest, PrintsAndDefaultsBad) {
    EXPECT_EQ(Printed(TRect(0, 0, B, 20)), "{(0,0),(*BAD*,20)}");
    EXPECT_FALSE(TRect().IsValid());
    EXPECT_EQ(Printed(TRect()), "{(*BAD*,*BAD*),(*BAD*,*BAD*)}");
}

TEST(TFlagTest, SetResetQueryAndPrint) {
    TFlag f;
    EXPECT_EQ(Printed(f), "FLG:0");
    f.Set(5);
    EXPECT_EQ(Printed(f), "FLG:101");
    EXPECT_TRUE(f.Query(4));
    EXPECT_TRUE(f.Query(5));
    EXPECT_FALSE(f.Query(6)); // every bit of the mask must be set
    f.Reset(1);
    EXPECT_EQ(f.bits, 4u);
    EXPECT_EQ(Printed(TFlag(0x80000000u)), "FLG:10000000000000000000000000000000");
}

TEST(TIdTest, PrintsIndexOrBad) {
    EXPECT_EQ(Printed(TId(3)), "ID:3");
    EXPECT_EQ(Printed(TId(-7)), "ID:BAD");
    EXPECT_EQ(Printed(TId()), "ID:BAD");
    EXPECT_TRUE(TId(0).IsValid());
    std::ostringstream os;
    int32_t v = 42;
    PrintIntOrNull(os, &v);
    os << ' ';
    PrintIntOrNull(os, nullptr);
    EXPECT_EQ(os.str(), "42 (NULL)");
}

TEST(GeometryStreamTest, RoundTripAndShortRead) {
    TMemoryOStream out;
    ASSERT_EQ(TRect(1, -2, B, 4).Save(out), 0);
    ASSERT_EQ(TFlag(0xA5u).Save(out), 0);
    ASSERT_EQ(TId(-1).Save(out), 0);
    ASSERT_EQ(out.Bytes().size(), 24u);
    // x1 = 1 little-endian, then y1 = -2; the undefined x2 is stored as 0x80000001.
    EXPECT_EQ(out.Bytes()[0], 1);
    EXPECT_EQ(out.Bytes()[4], 0xFE);
    EXPECT_EQ(out.Bytes()[8], 0x01);
    EXPECT_EQ(out.Bytes()[11], 0x80);

    TMemoryIStream in(out.Bytes());
    TRect r;
    TFlag f;
    TId id(5);
    ASSERT_EQ(r.Load(in), 0);
    ASSERT_EQ(f.Load(in), 0);
    ASSERT_EQ(id.Load(in), 0);
    EXPECT_EQ(Printed(r), "{(1,-2),(*BAD*,4)}");
    EXPECT_EQ(f.bits, 0xA5u);
    EXPECT_EQ(id.index, -1);

    // A record cut inside its last field fails and leaves the value as it was.
    std::vector<uint8_t> cut(out.Bytes().begin(), out.Bytes().begin() + 14);
    TMemoryIStream shortIn(cut);
    TRect keep(7, 7, 7, 7);
    EXPECT_EQ(keep.Load(shortIn), -1);
    EXPECT_EQ(Printed(keep), "{(7,7),(7,7)}");
}

} // namespace
