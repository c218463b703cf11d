/*
 * Calls the drawing, text, state and font operations of a canvas and compares its state and the
 * text log of its device with exact expected values. A text call is traced from the caller's
 * coordinates, through the shift by the origin, to the logged Internal... call, and back to the
 * returned rectangle, the cursor and the occupied extent. The numbers rest on the logging device's
 * measures of 100 per character and 400 per line. The trace stream and FontsToEmbed belong to the
 * whole process, so tests that change them do so through scoped objects. A test that expects
 * drawings in the log must call EnableOutput first, since a canvas starts with output off.
 */
#include "canvas/TCanvasActive.h"

#include "core/TCrc32.h"
#include "core/TKeyTable.h"
#include "core/TTextHints.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TLoggingCanvas.h"
#include "tests/support/TraceCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const TRect kUndefined; // four undefined coordinates

// The state a canvas starts from and returns to on Reset.
void ExpectFreshState(TLoggingCanvas& c) {
    // An undefined extent means that nothing has been drawn yet, which is not the same as a
    // rectangle at the origin.
    EXPECT_EQ(c.StateDepth(), 1);
    EXPECT_EQ(c.GetState()->origin, TVector(0, 0));
    EXPECT_EQ(c.GetCursor(), TVector(0, 0));
    EXPECT_TRUE(c.IsPenDown());
    EXPECT_TRUE(c.IsGhostOff());
    EXPECT_FALSE(c.IsOutputEnabled());
    EXPECT_FALSE(c.GetState()->extent.IsValid());
}

// rfind with start position 0 can match only at index 0, so this tests a prefix. A short name also
// finds longer ones: "InternalWriteText" matches a logged "InternalWriteTextHints". The table
// below runs one operation per canvas, which keeps such a match from hiding a missing call.
bool HasCall(const TLoggingCanvas& c, const std::string& prefix) {
    for (const std::string& call : c.Calls())
        if (call.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// ---- construction and the state stack --------------------------------------------------------------------

TEST(TCanvasActive, StartsWithOneStateAtTheOriginPenDownGhostOffOutputDisabled) {
    TLoggingCanvas c;
    ExpectFreshState(c);
    // Construction makes no device call, so the logs compared in the other tests start empty.
    EXPECT_TRUE(c.Calls().empty());
}

TEST(TCanvasActive, SetOriginKeepsOrResetsTheCursorsPagePosition) {
    TLoggingCanvas c;
    c.SetCursor(TVector(50, 60));
    // With 0 the cursor stays where it is on the page and only its reading relative to the origin
    // changes.
    c.SetOrigin(TVector(100, 200), 0);
    EXPECT_EQ(c.GetCursor(), TVector(-50, -140)); // the page position (50,60) minus the new origin
    // The same origin again, but with 1 the cursor moves to page (100,200), which reads as (0,0).
    c.SetOrigin(TVector(100, 200), 1);
    EXPECT_EQ(c.GetCursor(), TVector(0, 0));
    // The displacement is added, (100,200) + (10,20) = (110,220). The cursor stays at page
    // (100,200) and so reads (-10,-20).
    c.MoveOrigin(TVector(10, 20), 0);
    EXPECT_EQ(c.GetState()->origin, TVector(110, 220));
    EXPECT_EQ(c.GetCursor(), TVector(-10, -20));
    c.SetCursor(TVector(5, 5));
    EXPECT_EQ(c.GetState()->cursor, TVector(115, 225)); // kept in page coordinates
}

TEST(TCanvasActive, PushStartsAtTheOriginAndPopRestoresCursorAndDropsTheExtent) {
    TLoggingCanvas c;
    c.SetOrigin(TVector(1000, 1000), 1);
    c.SetCursor(TVector(30, 40));
    // Output is still off, so this line grows the extent without entering the device log.
    c.Line(0, 0, 10, 10);
    // A copy, because GetState() answers for the top state and the inner state becomes the top
    // below.
    const TRect outerExtent = c.GetState()->extent;
    c.PenUp();
    c.GhostOn();

    c.PushState();
    EXPECT_EQ(c.StateDepth(), 2);
    // The new cursor is at page (1000,1000), the inherited origin, and not at the outer cursor's
    // page position (1030,1040).
    EXPECT_EQ(c.GetCursor(), TVector(0, 0));
    EXPECT_EQ(c.GetState()->origin, TVector(1000, 1000));
    EXPECT_FALSE(c.GetState()->extent.IsValid());
    EXPECT_FALSE(c.IsPenDown()); // pen and ghost are inherited
    EXPECT_FALSE(c.IsGhostOff());
    // The inner state now gets a different pen, ghost, origin and extent, so that the checks after
    // PopState show restored values and not ones that were left alone.
    c.PenDown();
    c.GhostOff();
    c.MoveOrigin(TVector(500, 500), 1);
    c.Line(0, 0, 2000, 2000);
    EXPECT_TRUE(c.GetState()->extent.IsValid());

    c.PopState();
    EXPECT_EQ(c.StateDepth(), 1);
    EXPECT_EQ(c.GetCursor(), TVector(30, 40));
    EXPECT_EQ(c.GetState()->origin, TVector(1000, 1000));
    EXPECT_EQ(c.GetState()->extent, outerExtent); // the inner line was not merged below
    EXPECT_FALSE(c.IsPenDown());
    EXPECT_FALSE(c.IsGhostOff());
    // The two lines are missing because output was never enabled, and the origin, cursor, pen and
    // ghost calls are not passed to the device at all.
    EXPECT_EQ(c.Calls(), (std::vector<std::string>{"InternalPushState", "InternalPopState"}));
}

TEST(TCanvasActive, PopStateOnTheBottomStateIsRefusedAndTraced) {
    TLoggingCanvas c;
    c.SetOrigin(TVector(7, 8), 1);
    TCanvasTraceCapture trace;
    c.PopState();
    EXPECT_EQ(c.StateDepth(), 1);
    EXPECT_EQ(c.GetState()->origin, TVector(7, 8)); // the bottom state is untouched
    EXPECT_TRUE(c.Calls().empty());                 // the device's saves and restores stay paired
    // Compared at this point because the last PopState below is refused as well and writes the
    // same line again.
    EXPECT_EQ(trace.Text(), "PopState refused: only the bottom state is left\n");

    c.PushState(); // and the canvas goes on working
    c.PopState();
    // The depth is back at 1 here, so this pop is refused and the log keeps one push and one pop.
    c.PopState();
    EXPECT_EQ(c.StateDepth(), 1);
    EXPECT_EQ(c.Calls(), (std::vector<std::string>{"InternalPushState", "InternalPopState"}));
}

TEST(TCanvasActive, ResetStartsAgainFromOneState) {
    TLoggingCanvas c;
    // Together these calls move the depth, origin, extent, pen, ghost and output switch away from
    // their starting values, so ExpectFreshState notices any of them that Reset leaves behind.
    // Without the cursor being reset too, it would read (5,5) from the restored origin.
    c.EnableOutput();
    c.PushState();
    c.PushState();
    c.SetOrigin(TVector(5, 5), 1);
    c.Line(0, 0, 10, 10); // an extent to drop
    c.PenUp();
    c.GhostOn();
    c.Reset();
    ExpectFreshState(c);
}

TEST(TCanvasActive, DeletingThroughTheInterfaceRunsTheDevicesDestructor) {
    // Static because a member function of a local class cannot use the automatic variables of the
    // function around it.
    static int destroyed;
    destroyed = 0; // counted afresh on every run of the test (--gtest_repeat)
    struct TCounted : TLoggingCanvas {
        ~TCounted() override { ++destroyed; }
    };
    TCanvas* c = new TCounted;
    // The static type is the interface, so TCounted's destructor runs only if the interface's own
    // destructor is virtual.
    delete c;
    EXPECT_EQ(destroyed, 1);
}

// ---- what reaches the device -----------------------------------------------------------------------------

enum Mode { Drawing, Measuring, PenIsUp, Ghost, ModeCount };
// Indexed by Mode, so the names must stay in the order of the enumerators. ModeCount is only the
// number of modes.
const char* const kModeNames[] = {"drawing", "measuring", "pen up", "ghost"};

// One table row, with both arrays indexed by Mode. The two answers are independent: a Line while
// measuring grows the extent without a device call, and in ghost mode it makes the device call
// without growing the extent.
struct ReachCase {
    const char* operation;
    const char* deviceCall; // the Internal... call that may follow
    std::function<void(TCanvas&)> run;
    bool reaches[ModeCount]; // drawing, measuring (output off), pen up, ghost
    bool grows[ModeCount];   // whether the occupied extent becomes defined
};

TEST(TCanvasActive, WhichOperationsReachTheDeviceAndGrowTheExtent) {
    // The lambdas hold hints and r by reference, so both must live as long as the table.
    TTextHints hints;
    hints.Push(0, 0, 'x');
    const TRect r(0, 0, 100, 100);
    const ReachCase cases[] = {
        // measurements reach the device whatever the output switch and the pen say
        {"WriteText",
         "InternalWriteText",
         [&](TCanvas& c) { c.WriteText(r, "abc", 0, nullptr); },
         {1, 1, 1, 1},
         {1, 1, 0, 0}},
        {"WriteRTF",
         "InternalWriteRTF",
         [&](TCanvas& c) { c.WriteRTF(r, "a.rtf", 0, 0, nullptr); },
         {1, 1, 1, 1},
         {1, 1, 0, 0}},
        {"WriteBarCode",
         "InternalWriteBarCode",
         [&](TCanvas& c) { c.WriteBarCode(TVector(0, 0), 1, "12", 0, 30, 2.0, 800, 0, 0, 0); },
         {1, 1, 1, 1},
         {1, 1, 0, 0}},
        // drawings reach it only with output on and the pen down; ghost mode draws but does not grow
        {"Line", "InternalLine", [&](TCanvas& c) { c.Line(0, 0, 10, 10); }, {1, 0, 0, 1}, {1, 1, 0, 0}},
        {"Rectangle", "InternalLine", [&](TCanvas& c) { c.Rectangle(r); }, {1, 0, 0, 1}, {1, 1, 0, 0}},
        {"RectangleFill",
         "InternalRectangleFill",
         [&](TCanvas& c) { c.RectangleFill(r, 1); },
         {1, 0, 0, 1},
         {1, 1, 0, 0}},
        {"PaintBitmap",
         "InternalPaintBitmap",
         [&](TCanvas& c) { c.PaintBitmap("a.bmp", r); },
         {1, 0, 0, 1},
         {1, 1, 0, 0}},
        {"PaintOLE",
         "InternalPaintOLE",
         [&](TCanvas& c) { c.PaintOLE("a.pdf", r, TVector(0, 0), 1, 1); },
         {1, 0, 0, 1},
         {1, 1, 0, 0}},
        {"WriteTextHints",
         "InternalWriteTextHints",
         [&](TCanvas& c) { c.WriteTextHints(&hints); },
         {1, 0, 0, 1},
         {0, 0, 0, 0}},
        // settings and queries always reach it and never draw
        {"SetFont",
         "InternalSetFont",
         [&](TCanvas& c) { c.SetFont(0, "Arial", 400, 0); },
         {1, 1, 1, 1},
         {0, 0, 0, 0}},
        {"SetColor",
         "InternalSetColor",
         [&](TCanvas& c) { c.SetColor(1, 2, 3); },
         {1, 1, 1, 1},
         {0, 0, 0, 0}},
        {"SetBgColor",
         "InternalSetBgColor",
         [&](TCanvas& c) { c.SetBgColor(1, 2, 3); },
         {1, 1, 1, 1},
         {0, 0, 0, 0}},
        {"SetBgColorActive",
         "InternalSetBgColorActive",
         [&](TCanvas& c) { c.SetBgColorActive(true); },
         {1, 1, 1, 1},
         {0, 0, 0, 0}},
        {"GetBitmapSize",
         "InternalGetBitmapSize",
         [&](TCanvas& c) { c.GetBitmapSize("a.bmp"); },
         {1, 1, 1, 1},
         {0, 0, 0, 0}},
        {"GetOLESize",
         "InternalGetOLESize",
         [&](TCanvas& c) { c.GetOLESize("a.pdf"); },
         {1, 1, 1, 1},
         {0, 0, 0, 0}},
        {"PushState", "InternalPushState", [&](TCanvas& c) { c.PushState(); }, {1, 1, 1, 1}, {0, 0, 0, 0}},
    };
    for (const ReachCase& k : cases) {
        for (int m = 0; m < ModeCount; ++m) {
            SCOPED_TRACE(std::string(k.operation) + ", " + kModeNames[m]);
            // A new canvas for each pair keeps the extent, switches and log of one case out of the
            // next.
            TLoggingCanvas c;
            // Measuring is the starting state with output off. The other modes enable output, and
            // PenIsUp and Ghost then change one more switch, so each row of answers belongs to one
            // condition.
            if (m != Measuring)
                c.EnableOutput();
            if (m == PenIsUp)
                c.PenUp();
            if (m == Ghost)
                c.GhostOn();
            k.run(c);
            EXPECT_EQ(HasCall(c, k.deviceCall), k.reaches[m]);
            // For PushState this reads the extent of the newly pushed state, which is undefined in
            // every mode.
            EXPECT_EQ(c.GetState()->extent.IsValid(), k.grows[m]);
        }
    }
}

TEST(TCanvasActive, TextMovesTheCursorWithThePenUpButDrawsNoExtent) {
    TLoggingCanvas c;
    c.EnableOutput();
    c.PenUp();
    // Three characters at 100 each move the cursor from 0 to 300. The height does not count, since
    // a text written with 0x70 stays on its line.
    c.WriteText(TRect(0, 0, 0, 0), "abc", 0x70, nullptr);
    EXPECT_EQ(c.GetCursor(), TVector(300, 0));
    EXPECT_FALSE(c.GetState()->extent.IsValid());
}

// ---- coordinates, cursor and results
// ------------------------------------------------------------------------

TEST(TCanvasActive, OneLineTextsAtTheCursorContinueOnTheSameLine) {
    TLoggingCanvas c; // 100 per character, lines 400 tall
    c.SetOrigin(TVector(1000, 2000), 1);
    // The device used page (1000,2000) to (1300,2400). Subtracting the origin gives the caller
    // (0,0) to (300,400).
    EXPECT_EQ(c.WriteText(TRect(0, 0, 0, 0), "abc", 0x70, nullptr), TRect(0, 0, 300, 400));
    EXPECT_EQ(c.GetCursor(), TVector(300, 0));
    EXPECT_EQ(c.WriteText(TRect(0, 0, 0, 0), "de", 0x70, nullptr), TRect(300, 0, 500, 400));
    // In the second call the first corner is the cursor's page position, 1000 + 300 = 1300, while
    // the second corner is still the caller's (0,0) moved by the origin. The constraints 0x70 are
    // logged in decimal as 112.
    EXPECT_EQ(c.Calls(), (std::vector<std::string>{"InternalWriteText {(1000,2000),(1000,2000)} [abc] 112",
                                                   "InternalWriteText {(1300,2000),(1000,2000)} [de] 112"}));
}

TEST(TCanvasActive, WrappedTextPutsTheCursorAtTheStartOfTheNextLine) {
    TLoggingCanvas c;
    c.SetOrigin(TVector(10, 10), 1);
    // Adding the origin (10,10) sends (60,70) to (5010,5010) to the device. Two characters use
    // page (60,70) to (260,470), which comes back as (50,60) to (250,460).
    TRect used = c.WriteText(TRect(50, 60, 5000, 5000), "ab", 0, nullptr);
    EXPECT_EQ(used, TRect(50, 60, 250, 460));
    // The x is the left edge of the used rectangle and the y its bottom edge, 60 + 400 = 460.
    EXPECT_EQ(c.GetCursor(), TVector(50, 460));
    EXPECT_EQ(c.Calls().at(0), "InternalWriteText {(60,70),(5010,5010)} [ab] 0");
}

TEST(TCanvasActive, EmptyTextDrawsNothingAndReturnsTheUndefinedRectangle) {
    TLoggingCanvas c;
    c.SetCursor(TVector(5, 6));
    EXPECT_EQ(c.WriteText(TRect(0, 0, 100, 100), "", 0, nullptr).IsValid(), false);
    EXPECT_EQ(c.WriteText(TRect(0, 0, 100, 100), nullptr, 0, nullptr).IsValid(), false);
    // With constraints 0 a text that is written moves the cursor to the next line, but an empty or
    // null one returns before that and leaves it alone.
    EXPECT_EQ(c.GetCursor(), TVector(5, 6));
    EXPECT_FALSE(c.GetState()->extent.IsValid());
    EXPECT_TRUE(c.Calls().empty());
}

TEST(TCanvasActive, UndefinedOriginReadsAsMinus12345WhenTheResultIsMovedBack) {
    TLoggingCanvas c;
    c.SetOrigin(TVector(BadValue, 0), 0); // the cursor stays at the page position (0,0)
    // The cursor bits give the device a defined corner although the origin's x is undefined.
    TRect used = c.WriteText(TRect(0, 0, 0, 0), "ab", 0x70, nullptr);
    // The undefined x spreads to the second corner when the origin is added, and the device sees
    // it as undefined. On the way back the same x counts as the number -12345, so the used range 0
    // to 200 turns into 12345 to 12545.
    EXPECT_EQ(c.Calls().at(0), "InternalWriteText {(0,0),(*BAD*,0)} [ab] 112");
    EXPECT_EQ(used.p1.x, 12345); // 0 - (-12345)
    EXPECT_EQ(used.p2.x, 12545);
    EXPECT_EQ(used.p1.y, 0);
    EXPECT_EQ(used.p2.y, 400);
}

TEST(TCanvasActive, NewLineFromAnUndefinedCursorStartsAtMinus12345) {
    TLoggingCanvas c;
    c.SetOrigin(TVector(70, 0), 0);
    // Adding the origin (70,0) gives page x 70, and the undefined y stays undefined.
    c.SetCursor(TVector(0, BadValue));
    // The undefined y is read as -12345, and one line height of 400 is added, giving -11945.
    EXPECT_EQ(c.NewLine(), -12345 + 400);
    EXPECT_EQ(c.GetState()->cursor, TVector(70, -12345 + 400)); // at the origin's x
}

TEST(TCanvasActive, GlobalKeysAreLookedUpWithoutRegardToCase) {
    TKeyTable keys;
    keys.Set("PageTotal", "12");
    // The canvas is given the address of the table, which is declared first and therefore
    // destroyed last.
    TLoggingCanvas c(&keys);
    c.WriteGlobalKey(TRect(0, 0, 0, 0), "pagetotal", 0x70, nullptr);
    c.WriteGlobalKey(TRect(0, 0, 0, 0), "missing", 0x70, nullptr); // the empty text: nothing at all
    // An unknown key gives the empty text, which is dropped before the device, so only the known
    // key is logged.
    EXPECT_EQ(c.Calls(), (std::vector<std::string>{"InternalWriteText {(0,0),(0,0)} [12] 112"}));
}

TEST(TCanvasActive, WriteRtfLeavesMinusOneWhenTheDeviceWritesNothingAndPassesItsIdOtherwise) {
    TLoggingCanvas c;
    // 99 is neither of the expected results, so the checks show that the variable was really
    // written.
    int last = 99;
    c.WriteRTF(TRect(0, 0, 100, 100), "a.rtf", 0, 0, &last);
    EXPECT_EQ(last, -1);
    c.rtfLastCharId = 41;
    c.WriteRTF(TRect(0, 0, 100, 100), "a.rtf", 0, 0, &last);
    EXPECT_EQ(last, 41);
    EXPECT_EQ(c.GetCursor(), TVector(0, 0)); // RTF text does not move the cursor
}

// ---- the occupied extent
// ------------------------------------------------------------------------------------

TEST(TCanvasActive, ExtentIsKeptRelativeToTheOriginOfEachMerge) {
    TLoggingCanvas c;
    c.SetOrigin(TVector(1000, 1000), 1);
    c.Line(0, 0, 10, 20);
    c.SetOrigin(TVector(0, 0), 1);
    c.Line(-5, 0, 3, 30);
    // The two rectangles are joined by their relative numbers, although the origin moved by 1000
    // in between. In page coordinates the right edge would be 1010 and the bottom 1020.
    EXPECT_EQ(c.GetState()->extent, TRect(-5, 0, 10, 30));
}

TEST(TCanvasActive, GhostModeDrawsButKeepsTheExtent) {
    TLoggingCanvas c;
    c.EnableOutput();
    c.Line(0, 0, 10, 10);
    c.GhostOn();
    c.Line(0, 0, 500, 500);
    EXPECT_EQ(c.GetState()->extent, TRect(0, 0, 10, 10));
    // The count shows that the ghost line did reach the device, so the unchanged extent comes from
    // ghost mode and not from a line that was dropped.
    EXPECT_EQ(c.Calls().size(), 2u);
}

TEST(TCanvasActive, ABadRectangleIsNotMergedIntoTheExtent) {
    TLoggingCanvas c;
    c.EnableOutput();
    c.Line(0, 0, 100, 100);
    c.Line(0, 0, BadValue, 50); // CanvasLine with an undefined end
    EXPECT_EQ(c.GetState()->extent, TRect(0, 0, 100, 100));
    EXPECT_EQ(c.Calls().back(), "InternalLine {(0,0),(*BAD*,50)}"); // it is still drawn
    c.SetOrigin(TVector(BadValue, 0), 0); // under an undefined origin every rectangle is bad
    c.Line(0, 0, 1000, 1000);
    // The whole rectangle is left out when one coordinate is undefined, so the valid y of 1000
    // does not grow the extent either.
    EXPECT_EQ(c.GetState()->extent, TRect(0, 0, 100, 100));
}

TEST(TCanvasActive, OccupationOfAStateThatDrewNothingIsUndefined) {
    TLoggingCanvas c;
    const TRect* occupied = c.GetOccupation();
    // The result points into the state itself. It is not a copy, so it shows whatever later
    // changes that state's extent.
    EXPECT_EQ(occupied, &c.GetState()->extent);
    for (int32_t v : {occupied->p1.x, occupied->p1.y, occupied->p2.x, occupied->p2.y})
        EXPECT_EQ(v, BadValue);
}

TEST(TCanvasActive, OccupationRoundsToTenthsOfAMillimetreInPlace) {
    TLoggingCanvas c;
    c.Line(14, 15, 104, 96);
    // 14 goes down to 10, 15 up to 20, 104 down to 100 and 96 up to 100.
    EXPECT_EQ(*c.GetOccupation(), TRect(10, 20, 100, 100));
    EXPECT_EQ(c.GetState()->extent, TRect(10, 20, 100, 100)); // rounded where it is kept
    // Rounding values that are already multiples of ten changes nothing, so asking twice does not
    // drift.
    EXPECT_EQ(*c.GetOccupation(), TRect(10, 20, 100, 100));
}

TEST(TCanvasActive, OccupationRoundsSymmetricallyAroundZero) {
    // Halves move away from zero, so 5 gives 10 and -5 gives -10. The nearest tens to the int32
    // limits, 2147483650 and -2147483650, do not fit in the type, so those two rows end on the
    // last multiple of ten that does. BadValue passes through unrounded.
    struct {
        int32_t v; // an extent coordinate
        int32_t rounded;
    } const cases[] = {
        {0, 0},
        {4, 0},
        {5, 10},
        {14, 10},
        {15, 20},
        {-4, 0},
        {-5, -10},
        {-14, -10},
        {-15, -20},
        {-96, -100},
        {INT32_MAX, 2147483640},
        {INT32_MIN, -2147483640},
        {BadValue, BadValue},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.v);
        TLoggingCanvas c;
        // Written straight into the state, since a drawing with BadValue would not be merged into
        // the extent.
        c.GetState()->extent = TRect(k.v, k.v, k.v, k.v);
        TRect r = *c.GetOccupation();
        EXPECT_EQ(r.p1.x, k.rounded);
        EXPECT_EQ(r.p2.y, k.rounded);
    }
}

// ---- fonts
// --------------------------------------------------------------------------------------------------

TEST(TCanvasActive, EmbeddedFacesAreKeptOnceByTheirLowerCaseName) {
    ScopedProcessState keep; // FontsToEmbed
    // Faces added earlier in the process would upset the counts below.
    FontsToEmbed.Clear();
    TLoggingCanvas c;
    c.SetFont(fstEmbed, "Arial", 400, 0);
    c.SetFont(fstEmbed | fstBold, "ARIAL", 400, 0);
    c.SetFont(fstBold, "Courier New", 400, 0); // not to embed
    ASSERT_EQ(FontsToEmbed.Count(), 1);
    // The table holds the checksum of the lower-case name, which is why "Arial" and "ARIAL" share
    // one entry whatever their other style bits.
    EXPECT_EQ(FontsToEmbed.At(0), TCrc32::Of("arial"));
    c.SetFont(fstEmbed, nullptr, -1, 0); // a null face counts as ""
    EXPECT_TRUE(FontsToEmbed.Contains(TCrc32::Of("")));
    EXPECT_EQ(FontsToEmbed.Count(), 2);
}

TEST(TCanvasActive, SetFontAndGetFontGoToTheDevice) {
    TLoggingCanvas c;
    c.SetFont(fstItalic, "Times New Roman", 500, 900);
    c.SetFont(fstAddToCurrent | fstBold, nullptr, -1, 0); // CanvasSetStyle: add bold, keep face and size
    int style = 0, size = 0;
    TStr face;
    c.GetFont(style, face, size);
    // The device joined the new bit to the italic it already had. The fstAddToCurrent flag itself
    // is not part of the style it reports.
    EXPECT_EQ(style, fstItalic | fstBold);
    EXPECT_EQ(face, "Times New Roman");
    EXPECT_EQ(size, 500);
    EXPECT_EQ(c.Calls(), (std::vector<std::string>{"InternalSetFont 1 Times New Roman 500 900",
                                                   "InternalSetFont 258 NULL -1 0", "InternalGetFont"}));
}

// ---- the canvas trace
// ---------------------------------------------------------------------------------------

TEST(TCanvasActive, TraceTexts) {
    TLoggingCanvas c;
    c.EnableOutput();
    // Set before the capture begins, so the expected text starts with the first WriteText.
    c.SetOrigin(TVector(1000, 2000), 1);
    TCanvasTraceCapture trace;
    int last = 0;
    c.WriteText(TRect(0, 0, 0, 0), "Hi", 0x70, nullptr);
    // An empty text traces its call and its undefined result, but none of the lines in between
    // that concern the device.
    c.WriteText(TRect(0, 0, 0, 0), "", 0, nullptr);
    c.WriteRTF(TRect(0, 0, 500, 500), "a.rtf", 0, 7, &last);
    c.WriteBarCode(TVector(10, 20), 2, "123", 4, 30, 2.5, 800, 0, 90, 0);
    c.NewLine();
    // Traces its own line and then one for each of its four sides, because it is drawn through
    // Line.
    c.Rectangle(TRect(0, 0, 10, 20));
    c.RectangleFill(TRect(0, 0, 10, 20), 2); // writes no line
    c.PaintBitmap("logo.bmp", TRect(0, 0, 100, 100));
    c.PaintOLE("doc.pdf", TRect(0, 0, 100, 100), TVector(5, 6), 1.5, 0.25);
    c.SetFont(0x102, nullptr, -1, 0);
    c.SetFont(1, "Arial", 423, 900);
    c.SetColor(255, 0, 16);
    c.SetBgColor(1, 2, 3);
    c.SetBgColorActive(true);
    // Compared character by character, spacing included, so a change to any of these trace texts
    // has to be made here too.
    EXPECT_EQ(trace.Text(),
              "WriteText Rect={(0,0),(0,0)} Str=[Hi] Constraints=112 Origin=(1000,2000)\n"
              "WriteText Adjusted Rect={(1000,2000),(1000,2000)}\n"
              "WriteText InternalWriteText returned r={(1000,2000),(1200,2400)}\n"
              "WriteText Unadjusted Rect={(0,0),(200,400)}\n"
              "WriteText returns {(0,0),(200,400)}\n"
              "WriteText Rect={(0,0),(0,0)} Str=[] Constraints=0 Origin=(1000,2000)\n"
              "WriteText returns {(*BAD*,*BAD*),(*BAD*,*BAD*)}\n"
              "WriteRTF Rect={(0,0),(500,500)} Str=[a.rtf] Constraints=0 StartCharId=7\n"
              "WriteRTF returns {(0,0),(1000,500)} LastCharId=-1\n"
              "WriteBarCode  Position=(10,20) CodeType=2 String=[123] Options=4 ModuleWidth=30 Ratio=2.5 "
              "BarHeight=800 InterSpace=0 Rotation=90 FontHeight=0\n"
              "WriteBarCode returns {(10,20),(2010,820)}\n"
              "NewLine\n"
              "Rectangle Rect={(0,0),(10,20)}\n"
              "Line Rect={(0,0),(10,0)}\n"
              "Line Rect={(0,0),(0,20)}\n"
              "Line Rect={(10,0),(10,20)}\n"
              "Line Rect={(0,20),(10,20)}\n"
              "PaintBitmap FileName=logo.bmp Rect={(0,0),(100,100)}\n"
              "PaintOLE FileName=doc.pdf Rect={(0,0),(100,100)} Origin=(5,6) ScalingX=1.5 ScalingY0.25\n"
              "SetFont Style=258 FaceName=NULL Size=-1 Escapement=0\n"
              "SetFont Style=1 FaceName=Arial Size=423 Escapement=900\n"
              "SetColor Red=255 Green=0 Blue=16\n"
              "SetBgColor Red=1 Green=2 Blue=3\n"
              "SetBgColorActive Active=1\n");
}

TEST(TCanvasActive, NothingIsTracedWhileTheTraceIsOff) {
    // With a stream left open by another test the rest would prove nothing, so this stops the test
    // at once.
    ASSERT_EQ(CanvasLog, nullptr);
    TLoggingCanvas c;
    c.WriteText(TRect(0, 0, 0, 0), "x", 0x70, nullptr);
    // A refused pop normally writes a trace line, so this takes that path with no stream to write
    // to.
    c.PopState();
    EXPECT_EQ(c.Calls().size(), 1u);
}

} // namespace
