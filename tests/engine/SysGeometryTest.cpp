// The geometry, flag, region and port built-ins on their main paths and their errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TRegion.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

// An undefined coordinate, shown as *BAD*. It is an ordinary number, -12345, so arithmetic on it
// gives plain-looking results, as some rows for the setters show.
constexpr int32_t B = BadValue;

// The quotes are empty because the message carries no method name; the reason follows directly.
const std::string kBad = "Generic error calling system methoderror executing system method '': ";

} // namespace

// Sizes are plain differences in 32 bits: 2147483647 minus -2147483646 is 4294967293, which wraps
// to -3. RectContains takes the container first and lets the inner rectangle touch its edge. A
// single bad coordinate makes a rectangle or point bad.
TEST(SysGeometry, ReadRectanglesAndPoints) {
    TTestTree tree;
    // FlagQuery answers 1 when the flag has all bits of the mask: 7 & 5 is 5, a match, but 4 & 5
    // is 4, which is not. An empty mask therefore matches a zero flag. Of 4294967297, which is
    // 2^32 + 1, just the 1 remains.
    ExpectResults(
        *tree.root,
        {
            {"RectX1", {R(10, 20, 30, 45)}, "Numeric:10"},
            {"RectY1", {R(10, 20, 30, 45)}, "Numeric:20"},
            {"RectX2", {R(10, 20, 30, 45)}, "Numeric:30"},
            {"RectY2", {R(10, 20, 30, 45)}, "Numeric:45"},
            {"RectTopLeft", {R(10, 20, 30, 45)}, "Point:(10,20)"},
            {"RectBottomRight", {R(10, 20, 30, 45)}, "Point:(30,45)"},
            {"RectSize", {R(10, 20, 30, 45)}, "Point:(20,25)"},
            {"RectHeight", {R(10, 20, 30, 45)}, "Numeric:25"},
            {"RectWidth", {R(10, 20, 30, 45)}, "Numeric:20"},
            {"RectWidth", {R(-2147483647 + 1, 0, 2147483647, 0)}, "Numeric:-3"}, // wraps as 32 bits did
            {"RectContains", {R(0, 0, 100, 100), R(10, 10, 100, 20)}, "Numeric:1"},
            {"RectContains", {R(10, 10, 100, 20), R(0, 0, 100, 100)}, "Numeric:0"},
            {"PointX", {P(3, -4)}, "Numeric:3"},
            {"PointY", {P(3, -4)}, "Numeric:-4"},
            {"RectIsBad", {R(10, 20, B, 40)}, "Numeric:1"},
            {"RectIsBad", {R(10, 20, 30, 40)}, "Numeric:0"},
            {"RectIsBad", {TValue(TRect())}, "Numeric:1"},
            {"PointIsBad", {P(B, 0)}, "Numeric:1"},
            {"PointIsBad", {P(0, 0)}, "Numeric:0"},
            {"FlagQuery", {F(7), N(5)}, "Numeric:1"},
            {"FlagQuery", {F(4), N(5)}, "Numeric:0"},
            {"FlagQuery", {F(0), N(0)}, "Numeric:1"},
            {"FlagQuery", {F(0x80000001u), N(2147483649.0)}, "Numeric:1"}, // masks keep all 32 bits
            {"FlagQuery", {F(1), N(4294967297.0)}, "Numeric:1"},           // low 32 bits of a 64-bit mask
        });
}

// The readers check the whole value, not just the part they return: RectX1 fails when x2 is bad,
// and PointX when y is. Kinds come before badness, so RectContains with a bad container and a
// Point complains about the Point.
TEST(SysGeometry, RejectBadArgumentsBeforeUsingThem) {
    TTestTree tree;
    ExpectErrors(
        *tree.root,
        {
            {"RectX1", {R(10, 20, B, 40)}, kBad + "given rect is bad"},
            {"RectY2", {R(B, 20, 30, 40)}, kBad + "given rect is bad"},
            {"RectSize", {R(0, 0, 0, B)}, kBad + "given rect is bad"},
            {"RectHeight", {TValue(TRect())}, kBad + "given rect is bad"},
            {"RectContains", {R(B, 0, 1, 1), R(0, 0, 1, 1)}, kBad + "given container rect is bad"},
            {"RectContains", {R(0, 0, 1, 1), R(0, B, 1, 1)}, kBad + "given contained rect is bad"},
            {"RectContains", {R(B, 0, 1, 1), P(0, 0)}, "Type cast error: expected Rect but got a Point"},
            {"PointX", {P(B, 3)}, kBad + "given point is bad"},
            {"PointY", {P(3, B)}, kBad + "given point is bad"},
            {"RectX1", {P(1, 2)}, "Type cast error: expected Rect but got a Point"},
            {"FlagSet", {N(1), N(1)}, "Type cast error: expected Flag but got a Numeric"},
            {"RectSetX1", {R(0, 0, 1, 1)}, "Missing required parameter: parameter #1"},
        });
}

// Unlike the readers, the setters accept bad values, both in the variable and as the new part.
// That lets a rectangle be built up from a bad one, coordinate by coordinate.
TEST(SysGeometry, SetPartsInPlace) {
    TTestTree tree;
    // RectSetSize keeps an axis bad when its corner is bad, but RectSetHeight and RectSetWidth
    // simply add: -12345 + 30 = -12315, 5 - 12345 = -12340, and twice -12345 is -24690. FlagSet
    // joins bits, 2 | 5 = 7 or 111; FlagReset clears them, so 7 without 6 leaves 1. A mask of -1
    // covers all 32 bits.
    ExpectFirstArgs(*tree.root,
                    {
                        {"RectSetX1", {R(0, 0, 50, 60), N(5.9)}, "Rect:{(5,0),(50,60)}"},
                        {"RectSetY1", {R(0, 0, 50, 60), N(-5.9)}, "Rect:{(0,-5),(50,60)}"},
                        {"RectSetX2", {R(0, 0, 50, 60), N(B)}, "Rect:{(0,0),(*BAD*,60)}"},
                        {"RectSetY2", {TValue(TRect()), N(7)}, "Rect:{(*BAD*,*BAD*),(*BAD*,7)}"},
                        {"RectSetTopLeft", {R(0, 0, 50, 60), P(1, 2)}, "Rect:{(1,2),(50,60)}"},
                        {"RectSetBottomRight", {R(0, 0, 50, 60), P(B, 2)}, "Rect:{(0,0),(*BAD*,2)}"},
                        {"RectSetSize", {R(10, 20, 0, 0), P(5, 6)}, "Rect:{(10,20),(15,26)}"},
                        {"RectSetSize", {R(B, 20, 0, 0), P(5, 6)}, "Rect:{(*BAD*,20),(*BAD*,26)}"},
                        {"RectSetHeight", {R(0, 100, 50, 120), N(30)}, "Rect:{(0,100),(50,130)}"},
                        {"RectSetHeight", {R(0, B, 50, 120), N(30)}, "Rect:{(0,*BAD*),(50,-12315)}"},
                        {"RectSetHeight", {R(0, 5, 50, 120), N(B)}, "Rect:{(0,5),(50,-12340)}"},
                        {"RectSetWidth", {R(10, 0, 50, 120), N(30)}, "Rect:{(10,0),(40,120)}"},
                        {"RectSetWidth", {R(B, 0, 50, 120), N(B)}, "Rect:{(*BAD*,0),(-24690,120)}"},
                        {"RectSetBad", {R(1, 2, 3, 4)}, "Rect:{(*BAD*,*BAD*),(*BAD*,*BAD*)}"},
                        {"PointSet", {P(B, B), N(1), N(2)}, "Point:(1,2)"},
                        {"PointSetX", {P(1, 2), N(9)}, "Point:(9,2)"},
                        {"PointSetY", {P(1, 2), N(9)}, "Point:(1,9)"},
                        {"PointSetBad", {P(1, 2)}, "Point:(*BAD*,*BAD*)"},
                        {"FlagSet", {F(2), N(5)}, "Flag:FLG:111"},
                        {"FlagReset", {F(7), N(6)}, "Flag:FLG:1"},
                        {"FlagSet", {F(0), N(4294967295.0)}, "Flag:FLG:11111111111111111111111111111111"},
                        {"FlagReset", {F(0xFFFFFFFFu), N(-1)}, "Flag:FLG:0"},
                    });
}

// Each test gets a new fixture object and with it a new tree, so the entries start the same for
// each.
class SysRegions : public ::testing::Test {
protected:
    void SetUp() override {
        TNode& n = *tree.root;
        // AddRect takes the object, its rectangle and the port. Entry index and object id must not
        // be mixed up: entry 3 holds child 0. The first entry belongs to no child and no port, so
        // both of its ids are -1.
        n.region.SetBounds(TRect(0, 0, 1000, 2000));
        n.region.AddRect(-1, TRect(0, 0, 100, 50), -1);  // (0) PrePrintNode's rectangle
        n.region.AddRect(1, TRect(0, 50, 300, 80), 1);   // (1) child 1 on port 1
        n.region.AddRect(1, TRect(0, 80, 200, 120), 2);  // (2) child 2 on port 1
        n.region.AddRect(0, TRect(10, 120, 20, 130), 0); // (3) child 0 on port 0
        // The same bounds but one small rectangle found nowhere in the current region, so an
        // answer shows which region it came from.
        n.oldRegion.SetBounds(TRect(0, 0, 1000, 2000));
        n.oldRegion.AddRect(-1, TRect(5, 5, 6, 6), -1);
    }
    TTestTree tree;
};

TEST_F(SysRegions, AnswerFromTheSelectedRegion) {
    // The first argument selects the region: 0 the current one, anything else the old one. Even
    // 0.5 selects the old one, so it is not cut to a whole number first. Port 1 has two
    // rectangles, and their union runs from (0,50) to (300,120). With -1 as the starting point,
    // Next begins at the front and Prev at the end; BAD marks the end of the walk.
    ExpectResults(*tree.root, {
                                  {"RegionMinRect", {N(0)}, "Rect:{(0,0),(300,130)}"},
                                  {"RegionMinRect", {N(1)}, "Rect:{(5,5),(6,6)}"},
                                  {"RegionMinRect", {N(0.5)}, "Rect:{(5,5),(6,6)}"},
                                  {"RegionContainer", {N(0)}, "Rect:{(0,0),(1000,2000)}"},
                                  {"RegionPortRect", {N(0), I(1)}, "Rect:{(0,50),(300,120)}"},
                                  {"RegionPortRect", {N(0), I(5)}, "Rect:{(*BAD*,*BAD*),(*BAD*,*BAD*)}"},
                                  {"RegionGet", {N(0), I(2)}, "Rect:{(0,80),(200,120)}"},
                                  {"RegionObjectId", {N(0), I(3)}, "IndexId:ID:0"},
                                  {"RegionObjectId", {N(0), I(0)}, "IndexId:ID:BAD"},
                                  {"RegionQuery", {N(0), N(1.7)}, "IndexId:ID:1"},
                                  {"RegionPortFirst", {N(0), I(1)}, "IndexId:ID:1"},
                                  {"RegionPortLast", {N(0), I(1)}, "IndexId:ID:2"},
                                  {"RegionPortFirst", {N(1), I(1)}, "IndexId:ID:BAD"},
                                  {"RegionPortNext", {N(0), I(1), I(1)}, "IndexId:ID:2"},
                                  {"RegionPortNext", {N(0), I(1), I(-1)}, "IndexId:ID:1"},
                                  {"RegionPortNext", {N(0), I(1), I(2)}, "IndexId:ID:BAD"},
                                  {"RegionPortPrev", {N(0), I(1), I(-1)}, "IndexId:ID:2"},
                                  {"RegionPortPrev", {N(0), I(1), I(1)}, "IndexId:ID:BAD"},
                              });
}

// Entry indexes outside the region answer "nothing there" instead of reading past the entries.
TEST_F(SysRegions, AnswerNothingForEntriesOutsideTheRegion) {
    // For Next, the largest 32-bit index must not overflow when one is added. For Prev it is a
    // start beyond the end, so the walk begins at the last entry and finds 2 on port 1. The region
    // has four entries, which makes 4 the first index outside.
    ExpectResults(*tree.root, {
                                  {"RegionGet", {N(0), I(4)}, "Rect:{(*BAD*,*BAD*),(*BAD*,*BAD*)}"},
                                  {"RegionGet", {N(1), I(-1)}, "Rect:{(*BAD*,*BAD*),(*BAD*,*BAD*)}"},
                                  {"RegionObjectId", {N(0), I(100000)}, "IndexId:ID:BAD"},
                                  {"RegionQuery", {N(0), N(-1)}, "IndexId:ID:BAD"},
                                  {"RegionQuery", {N(0), N(1e12)}, "IndexId:ID:BAD"},
                                  {"RegionPortNext", {N(0), I(1), I(2147483647)}, "IndexId:ID:BAD"},
                                  {"RegionPortPrev", {N(0), I(1), I(2147483647)}, "IndexId:ID:2"},
                              });
    // RegionGet wants its entry as an IndexId, whereas RegionQuery takes a Numeric; a number is
    // not converted between the two.
    ExpectErrors(*tree.root,
                 {
                     {"RegionGet", {N(0), N(1)}, "Type cast error: expected IndexId but got a Numeric"},
                     {"RegionQuery", {S("0"), N(1)}, "Type cast error: expected Numeric but got a String"},
                 });
}

TEST(SysPorts, WalkTheRunningPortsChildren) {
    TTestTree tree; // the root's children are on ports 0, 1, 1
    // Port code running on port 1, without a canvas.
    const TCallPlace detail{4, 1, nullptr};
    // The walk skips child 0, which is on the other port, and ends with BAD after child 2. PortId
    // goes by name and ignores the running port, so Header gives 0 here.
    ExpectResults(*tree.root,
                  {
                      {"ThisPortFirst", {}, "IndexId:ID:1"},
                      {"ThisPortNext", {I(1)}, "IndexId:ID:2"},
                      {"ThisPortNext", {I(2)}, "IndexId:ID:BAD"},
                      {"ThisPortId", {}, "IndexId:ID:1"},
                      {"PortId", {S("Header")}, "IndexId:ID:0"},
                  },
                  detail);
    // The same calls with port 0 running see its single child.
    ExpectResults(*tree.root,
                  {
                      {"ThisPortFirst", {}, "IndexId:ID:0"},
                      {"ThisPortNext", {I(0)}, "IndexId:ID:BAD"},
                      {"ThisPortId", {}, "IndexId:ID:0"},
                  },
                  TCallPlace{4, 0, nullptr});
    // Port names are compared with their case, unlike the global keys, and an unknown or empty
    // name gives BAD instead of an error.
    ExpectResults(*tree.root, {
                                  {"PortId", {S("Detail")}, "IndexId:ID:1"},
                                  {"PortId", {S("detail")}, "IndexId:ID:BAD"},
                                  {"PortId", {S("")}, "IndexId:ID:BAD"},
                              });
    // Here -1 is an error, while RegionPortNext takes it as the start of the walk; ThisPortFirst
    // supplies the start instead.
    ExpectErrors(*tree.root,
                 {
                     {"ThisPortNext",
                      {I(-1)},
                      "Error placing nodes: system function NextOfPort: called with 'Prev'==BAD"},
                     {"ThisPortNext", {N(1)}, "Type cast error: expected IndexId but got a Numeric"},
                 },
                 detail);
    // Which built-ins can be found depends on the kind of code: the running port's methods are
    // absent from node code (0), and SysProva, which node code can call, is absent from port code
    // (4).
    EXPECT_EQ(FindBuiltin(0, "ThisPortFirst"), nullptr);
    EXPECT_EQ(FindBuiltin(4, "SysProva"), nullptr);
}
