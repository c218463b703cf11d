// Regions: port queries with report-given indexes, set comparison, rebuilding per port, copies, dumps.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/TRegion.h"
#include "tests/support/Printed.h"

namespace {

// Marks an undefined coordinate, which makes a rectangle invalid and prints as *BAD*.
constexpr int32_t B = BadValue;

// A region whose entries carry these port ids, each with a distinct 10 x 10 rectangle at x = 100 * i.
TRegion WithPorts(std::initializer_list<int32_t> ports) {
    TRegion r;
    int32_t i = 0;
    for (int32_t p : ports) {
        // The index also serves as object id: entry 2 gets the rectangle (200,0)-(210,10) and id
        // 2.
        r.Add(TPortRect(p, TRect(100 * i, 0, 100 * i + 10, 10), i));
        ++i;
    }
    return r;
}

TEST(TRegionTest, PortSearchTable) {
    // Port 2 sits at indexes 0, 1, 3 and 4, port 1 at index 2. Searches exclude the index they are
    // given, so PortNext(2, 1) skips to 3 and PortPrev(2, 3) gives 1. For PortPrev, -1 means start
    // from the end and yields 4, whereas 0 has nothing before it and yields -1.
    const TRegion r = WithPorts({2, 2, 1, 2, 2});
    struct Case {
        const char* what;
        int32_t got, want;
    } cases[] = {
        {"PortFirst(2)", r.PortFirst(2), 0},
        {"PortLast(2)", r.PortLast(2), 4},
        {"PortFirst(1)", r.PortFirst(1), 2},
        {"PortFirst(7)", r.PortFirst(7), -1},
        {"PortNext(2, 3)", r.PortNext(2, 3), 4},
        {"PortNext(2, 1)", r.PortNext(2, 1), 3},
        {"PortNext(2, -5)", r.PortNext(2, -5), 0},
        {"PortNext(2, 4)", r.PortNext(2, 4), -1},
        {"PortPrev(2, -1)", r.PortPrev(2, -1), 4},
        {"PortPrev(2, 0)", r.PortPrev(2, 0), -1},
        {"PortPrev(2, 3)", r.PortPrev(2, 3), 1},
        {"PortPrev(1, 2)", r.PortPrev(1, 2), -1},
        // Indexes from report code beyond the entries: clamped, never read past the array.
        {"PortNext(2, INT32_MAX)", r.PortNext(2, INT32_MAX), -1},
        {"PortNext(2, 99)", r.PortNext(2, 99), -1},
        {"PortPrev(2, 99)", r.PortPrev(2, 99), 4},
        {"PortPrev(2, INT32_MAX)", r.PortPrev(2, INT32_MAX), 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(TRegionTest, EntryRejectsIndexesOutsideTheRegion) {
    const TRegion r = WithPorts({0, 1});
    // Stops the test on null, since the next line dereferences the entry.
    ASSERT_NE(r.Entry(1), nullptr);
    EXPECT_EQ(r.Entry(1)->portId, 1);
    EXPECT_EQ(r.Entry(2), nullptr);
    EXPECT_EQ(r.Entry(-1), nullptr);
    EXPECT_EQ(r.Entry(INT32_MIN), nullptr);
}

TEST(TRegionTest, MinRectAndPortRectUniteInOrder) {
    TRegion r;
    // An empty region has no extent, so the result is an invalid rectangle and not one at (0,0).
    EXPECT_FALSE(r.MinRect().IsValid());
    r.AddRect(0, TRect(10, 10, 20, 20), 0);
    r.AddRect(1, TRect(0, 15, 5, 40), 1);
    r.AddRect(0, TRect(15, 5, 30, 12), 2);
    // AddRect drops an invalid rectangle, while Add stores an entry as it is, as the dump test
    // below shows.
    r.AddRect(2, TRect(B, 0, 1, 1), 3); // bad: not added
    EXPECT_EQ(r.Count(), 3);
    // Left 0 and bottom 40 come from the second rectangle, top 5 and right 30 from the third.
    EXPECT_EQ(Printed(r.MinRect()), "{(0,5),(30,40)}");
    EXPECT_EQ(Printed(r.PortRect(0)), "{(10,5),(30,20)}");
    EXPECT_EQ(Printed(r.PortRect(1)), "{(0,15),(5,40)}");
    // Port 2 was used just for the rejected rectangle, so it has nothing to unite.
    EXPECT_FALSE(r.PortRect(2).IsValid());
}

TEST(TRegionTest, SameSetIgnoresOrderButCountsDuplicates) {
    TPortRect a(0, TRect(0, 0, 1, 1), 0), b(1, TRect(0, 0, 2, 2), 1), c(1, TRect(0, 0, 2, 2), 2);
    TRegion x, y, z;
    for (const TPortRect* e : {&a, &b, &c})
        x.Add(*e);
    for (const TPortRect* e : {&c, &a, &b})
        y.Add(*e);
    EXPECT_TRUE(x.SameSet(y));
    EXPECT_TRUE(y.SameSet(x));

    // Both hold three entries and every entry of one occurs in the other, but a counts 2 against
    // 1. A plain membership test would wrongly call them equal.
    TRegion twice, once;
    for (const TPortRect* e : {&a, &a, &b})
        twice.Add(*e);
    for (const TPortRect* e : {&a, &b, &b})
        once.Add(*e);
    EXPECT_FALSE(twice.SameSet(once));
    EXPECT_FALSE(x.SameSet(twice)); // equal counts, different entries
    z.Add(a);
    EXPECT_FALSE(x.SameSet(z));
    // Equality reads undefined coordinates as -12345 (a stored -12345 equals an undefined coordinate).
    TRegion p, q;
    p.Add(TPortRect(0, TRect(B, 0, 1, 1), 0));
    q.Add(TPortRect(0, TRect(-12345, 0, 1, 1), 0));
    EXPECT_TRUE(p.SameSet(q));
}

// Entries come out by ascending port id, with the rectangles of a port united: port 3 joins
// (0,0)-(5,5) and (4,4)-(9,9) into (0,0)-(9,9). Object ids are not carried over, even for a port
// with a single entry.
TEST(TRegionTest, BuildFromGivesOneEntryPerPortInOrder) {
    TRegion src;
    src.Add(TPortRect(3, TRect(0, 0, 5, 5), 7));
    src.Add(TPortRect(1, TRect(1, 1, 2, 2), 8));
    // Port -1 is kept as a port of its own; it sorts first and prints as BAD.
    src.Add(TPortRect(-1, TRect(-5, -5, 0, 0), -1));
    src.Add(TPortRect(3, TRect(4, 4, 9, 9), 9));
    src.Add(TPortRect(INT32_MAX, TRect(0, 0, 1, 1), 10)); // a huge port id: no endless walk over 0..n
    TRegion out;
    out.SetBounds(TRect(0, 0, 1000, 1000));
    out.BuildFrom(src);
    std::ostringstream os;
    for (int32_t i = 0; i < out.Count(); ++i)
        os << *out.Entry(i) << '\n';
    EXPECT_EQ(os.str(), "PORT:ID:BAD RECT:{(-5,-5),(0,0)} OBJID:ID:BAD\n"
                        "PORT:ID:1 RECT:{(1,1),(2,2)} OBJID:ID:BAD\n"
                        "PORT:ID:3 RECT:{(0,0),(9,9)} OBJID:ID:BAD\n"
                        "PORT:ID:2147483647 RECT:{(0,0),(1,1)} OBJID:ID:BAD\n");
    EXPECT_EQ(Printed(out.Bounds()), "{(0,0),(1000,1000)}"); // bounds untouched
}

TEST(TRegionTest, BuildFromAndAssignmentFromItself) {
    TRegion r = WithPorts({1, 1, 0});
    r.SetBounds(TRect(0, 0, 9, 9));
    // Source and target are the same object, so the entries must be read before they are replaced.
    // Port 1 unites x = 0..10 and 100..110, and port 0 moves from last to first.
    r.BuildFrom(r);
    ASSERT_EQ(r.Count(), 2);
    EXPECT_EQ(r.Entry(0)->portId, 0);
    EXPECT_EQ(Printed(r.Entry(1)->rect), "{(0,0),(110,10)}");

    // Self-assignment through a reference must leave both the entries and the bounds in place.
    TRegion& alias = r;
    r = alias;
    EXPECT_EQ(r.Count(), 2);
    EXPECT_EQ(Printed(r.Bounds()), "{(0,0),(9,9)}");

    TRegion copy;
    copy = r;
    EXPECT_TRUE(copy.SameSet(r));
    // Assignment copies the bounds too, unlike BuildFrom, which leaves the target's own.
    EXPECT_EQ(Printed(copy.Bounds()), "{(0,0),(9,9)}");
}

TEST(TRegionTest, GrowsBySixteenAndClearKeepsBounds) {
    TRegion r;
    r.SetBounds(TRect(1, 2, 3, 4));
    // The seventeenth entry overflows the first block of 16 and brings the capacity to 32. The
    // zero-size rectangle at i = 0 counts too, so it is valid for AddRect.
    for (int i = 0; i < 17; ++i)
        r.AddRect(0, TRect(0, 0, i, i), i);
    EXPECT_EQ(r.Capacity(), 32);
    r.Clear();
    EXPECT_EQ(r.Count(), 0);
    // Clear gives up the storage as well as the entries, so the next Add has to grow from zero.
    EXPECT_EQ(r.Capacity(), 0);
    EXPECT_EQ(Printed(r.Bounds()), "{(1,2),(3,4)}");
}

TEST(TRegionTest, PrintDumpsIndentedEntries) {
    // An empty region prints a placeholder with no blank line after it, whereas a filled one ends
    // with a blank line.
    EXPECT_EQ(Printed(TRegion()), "REGION:\n (empty)\n");

    TRegion r;
    r.Add(TPortRect(0, TRect(0, 0, 100, 50), -1));
    // One undefined coordinate is marked by itself and the other three still print, so a bad entry
    // stays readable in the dump.
    r.Add(TPortRect(-1, TRect(0, B, 1, 1), 4));
    EXPECT_EQ(Printed(r), "REGION:\n"
                          "  (0) PORT:ID:0 RECT:{(0,0),(100,50)} OBJID:ID:BAD\n"
                          "  (1) PORT:ID:BAD RECT:{(0,*BAD*),(1,1)} OBJID:ID:4\n"
                          "\n");
}

} // namespace
