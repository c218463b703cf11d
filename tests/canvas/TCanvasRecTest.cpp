/*
 * Records drawing calls on a page while passing them on to a target canvas, then checks the
 * records as dump text, as stored bytes and as calls played on another canvas. One logging canvas
 * usually stands for the device that measures during recording and a second for the player, so two
 * equal logs mean that playback repeated the run. Recording needs a living target. After
 * DetachTarget a page can still be dumped, stored, played and reset, but not drawn on.
 * RegisterCanvasClasses is called before records are read back, because a stored record names its
 * class by an id. Text hints are glyph positions in page coordinates, with the origin already
 * added.
 */
#include "canvas/TCanvasRec.h"

#include "canvas/RegisterCanvasClasses.h"
#include "core/TCrc32.h"
#include "core/TExBase.h"
#include "core/TKeyTable.h"
#include "core/TMemoryStream.h"
#include "tests/support/LeRecord.h"
#include "tests/support/Printed.h"
#include "tests/support/TLoggingCanvas.h"
#include "tests/support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string DumpText(TCanvasRecBase& page) {
    std::ostringstream out;
    page.Dump(out);
    return out.str();
}

// One call of every recorded operation, with the dump line each must give. The device fills hints like
// the PDF device, 100 per character from the text's corner.
struct TEveryKindPage {
    // The order of these members matters: the device takes the address of the keys and the page
    // takes both, so each is built after what it points to and destroyed before it.
    TKeyTable keys;
    TLoggingCanvas device{&keys};
    TCanvasRec page{&keys, &device, nullptr};

    // The calls stand in the same order as the lines of kDump, so a call added here needs its line
    // at the same place there.
    TEveryKindPage() {
        // Stored as "Title" but asked for as "title" below. The record keeps the key as the caller
        // wrote it and not the value found.
        keys.Set("Title", "Sales");
        // Must be on before the first WriteText, whose recorded hints are part of the expected
        // dump.
        device.fillHints = true;
        TTextHints given; // handed in by a caller of WriteTextHints
        given.Push(5, 6, 'Q');
        // An undefined coordinate in a hint is recorded like any other and dumped as *BAD*.
        given.Push(BadValue, 7, 'r');
        int last = 3; // the caller's last character id before WriteRTF
        // The hints start at the rectangle's corner, so 'a' is at (1,2) and 'b' one width of 100
        // further on, at (101,2).
        page.WriteText(TRect(1, 2, 3, 4), "ab", 0x13, nullptr);
        page.WriteTextHints(&given);
        page.WriteGlobalKey(TRect(0, 0, 0, 0), "title", 0x70, nullptr);
        page.WriteRTF(TRect(0, 0, 500, 600), "notes.rtf", 0, 12, &last);
        page.WriteBarCode(TVector(10, 20), 4, "ABC", 2, 30, 2.5, 800, 5, 90, 250);
        page.NewLine();
        page.Line(1, 2, BadValue, 4);
        page.Rectangle(TRect(0, 0, 10, 10));
        page.RectangleFill(TRect(0, 0, 10, 10), 0.5);
        page.PaintBitmap("logo.png", TRect(0, 0, 100, 50));
        page.PaintOLE("chart.pdf", TRect(0, 0, 100, 50), TVector(1, 2), 0.5, 2);
        page.PenUp();
        page.PenDown();
        page.GhostOn();
        page.GhostOff();
        page.SetOrigin(TVector(100, 200), 1);
        page.MoveOrigin(TVector(-5, 5), 0);
        page.PushState();
        page.PopState();
        page.SetCursor(TVector(7, 8));
        // A null face is dumped as empty brackets. The dump cannot tell it from "", but playback
        // and the stored form can.
        page.SetFont(0x102, nullptr, -1, 0);
        page.SetFont(1, "Arial", 423, 900);
        page.SetColor(255, 128, 0);
        page.SetBgColor(1, 2, 3);
        page.SetBgColorActive(true);
    }

    // Each record gives one line ending in a newline. The WriteRTF line shows the caller's id on
    // entry, 3, and not what the device put there afterwards.
    static constexpr const char* kDump =
        "WriteText Rect=[{(1,2),(3,4)}] Str=[ab] Constraints=[19] TextHints=(1,2)-[a] (101,2)-[b]\n"
        "WriteTextHints TextHints=(5,6)-[Q] (*BAD*,7)-[r]\n"
        "WriteGlobalKey Rect=[{(0,0),(0,0)}] Key=[title] Constraints=[112]\n"
        "WriteRTF Rect=[{(0,0),(500,600)}] FileName=[notes.rtf] Constraints=[0] StartCharId=[12] "
        "LastCharId=[3]\n"
        "WriteBarCode Position=[(10,20)] CodeType=[4] String=[ABC] Options=[2] ModuleWidth=[30] Ratio=[2.5] "
        "BarHeight=[800] InterSpace=[5] Rotation=[90] FontHeight=[250]\n"
        "NewLine\n"
        "Line Rect=[{(1,2),(*BAD*,4)}]\n"
        "Rectangle Rect=[{(0,0),(10,10)}]\n"
        "RectangleFill Rect=[{(0,0),(10,10)}] FillType=[0.5]\n"
        "PaintBitmap FileName=[logo.png] Rect=[{(0,0),(100,50)}]\n"
        "PaintOLE FileName=[chart.pdf] Rect=[{(0,0),(100,50)}] Origin=[(1,2)] ScalingX=[0.5] ScalingY=[2]\n"
        "PenUp\n"
        "PenDown\n"
        "GhostOn\n"
        "GhostOff\n"
        "SetOrigin Origin=[(100,200)] ResetCursor=[1]\n"
        "MoveOrigin Displacement=[(-5,5)] ResetCursor=[0]\n"
        "PushState\n"
        "PopState\n"
        "SetCursor v=[(7,8)]\n"
        "SetFont Style=[258] FaceName=[] Size=[-1] Escapement=[0]\n"
        "SetFont Style=[1] FaceName=[Arial] Size=[423] Escapement=[900]\n"
        "SetColor Red=[255] Green=[128] Blue=[0]\n"
        "SetBgColor Red=[1] Green=[2] Blue=[3]\n"
        "SetBgColorActive Active=[1]\n";
};

// ---- recording and the dump
// ---------------------------------------------------------------------------------

TEST(TCanvasRec, EveryRecordKindDumpsInItsExactForm) {
    TEveryKindPage p;
    EXPECT_EQ(DumpText(p.page), TEveryKindPage::kDump);

    std::set<TRecKind> seen;
    // The set drops repeats, so the two SetFont records count once and 25 records give 24 kinds.
    for (int i = 0; i < p.page.RecordCount(); ++i)
        seen.insert(p.page.Record(i)->Kind());
    // A new kind raises TRecKindCount, and this fails until the page above also makes a call of
    // that kind.
    EXPECT_EQ(static_cast<int>(seen.size()), TRecKindCount); // the page above misses no kind
    // The literal number makes adding or removing a kind a visible change in this test as well.
    EXPECT_EQ(TRecKindCount, 24);
}

TEST(TCanvasRec, RecordsArePassedOnWithTheCallersArgumentsAndResults) {
    TLoggingCanvas device;
    TCanvasRec page(nullptr, &device, nullptr);
    page.SetOrigin(TVector(1000, 0), 1);
    // The result is the target's own answer, relative to the origin at x 1000, so a caller sees no
    // difference between the page and the device.
    EXPECT_EQ(page.WriteText(TRect(0, 0, 0, 0), "abc", 0x70, nullptr), TRect(0, 0, 300, 400));
    // The text left the cursor on its line at y 0, and one line height of 400 brings it to 400.
    EXPECT_EQ(page.NewLine(), 400);
    int last = 5;
    page.WriteRTF(TRect(0, 0, 10, 10), "a.rtf", 0, 1, &last);
    EXPECT_EQ(last, -1); // the target sets the caller's variable
    // LastCharId is 5, the value on entry, although the caller's variable now holds -1. The hints
    // are empty because this device does not fill them.
    EXPECT_EQ(DumpText(page), "SetOrigin Origin=[(1000,0)] ResetCursor=[1]\n"
                              "WriteText Rect=[{(0,0),(0,0)}] Str=[abc] Constraints=[112] TextHints=\n"
                              "NewLine\n"
                              "WriteRTF Rect=[{(0,0),(10,10)}] FileName=[a.rtf] Constraints=[0] "
                              "StartCharId=[1] LastCharId=[5]\n");
}

TEST(TCanvasRec, QueriesAndTheOutputSwitchArePassedOnButNotRecorded) {
    TLoggingCanvas device;
    TCanvasRec page(nullptr, &device, nullptr);
    // The pen and cursor are changed on the device behind the page's back, so the right answers
    // below can only come from the target.
    device.PenUp();
    EXPECT_FALSE(page.IsPenDown());
    device.SetCursor(TVector(3, 4));
    EXPECT_EQ(page.GetCursor(), TVector(3, 4));
    // These two compare addresses: the page hands out the target's own objects and keeps no copies
    // of them.
    EXPECT_EQ(page.GetOccupation(), device.GetOccupation());
    EXPECT_EQ(page.GetState(), device.GetState());
    EXPECT_TRUE(page.IsGhostOff());
    EXPECT_EQ(page.LineHeight(), 400);
    EXPECT_EQ(page.GetBitmapSize("a.bmp"), device.bitmapSize);
    EXPECT_EQ(page.GetOLESize("a.pdf"), device.oleSize);
    int style = 0, size = 0;
    TStr face;
    page.GetFont(style, face, size);
    EXPECT_EQ(face, "Arial");
    page.EnableOutput();
    EXPECT_TRUE(device.IsOutputEnabled());
    page.DisableOutput();
    EXPECT_FALSE(device.IsOutputEnabled());
    // None of the calls above left a record, so a played page carries neither queries nor the
    // output switch to its player.
    EXPECT_EQ(page.RecordCount(), 0);
    EXPECT_TRUE(page.AcceptsTextHints());
}

TEST(TCanvasRec, ResetResetsTheTargetAndDropsTheRecords) {
    TLoggingCanvas device;
    TCanvasRec page(nullptr, &device, nullptr);
    page.PushState();
    page.SetOrigin(TVector(5, 5), 1);
    page.Reset();
    EXPECT_EQ(page.RecordCount(), 0);
    // The push was made through the page, so a depth of 1 shows that Reset went on to the target
    // and did not just empty the page.
    EXPECT_EQ(device.StateDepth(), 1);
    EXPECT_EQ(device.GetState()->origin, TVector(0, 0));
}

TEST(TCanvasRec, ATargetsExceptionPassesThroughAndTheRecordStays) {
    struct TFailingLine : TLoggingCanvas {
        void InternalLine(const TRect&) override { throw TExBase("line failed"); }
    };
    TFailingLine device;
    // With output off, Line would stop before InternalLine and nothing would be thrown.
    device.EnableOutput();
    TCanvasRec page(nullptr, &device, nullptr);
    EXPECT_THROW(page.Line(0, 0, 1, 1), TExBase);
    // The record is made before the target is called, so a failing call is still on the page.
    ASSERT_EQ(page.RecordCount(), 1);
    EXPECT_EQ(page.Record(0)->Kind(), TRecKind::Line);
}

// A text whose layout throws half way keeps its own copy of the text (its hints, filled up to the
// failure, are not the page's) and the record is dumped, stored and dropped like any other.
TEST(TCanvasRec, ATextWhoseLayoutThrowsKeepsItsTextAndPartOfItsHints) {
    struct TFailingText : TLoggingCanvas {
        TRect InternalWriteText(const TRect& rect, const char* text, int constraints,
                                TTextHints* hints) override {
            // The base call fills the hints first, so the exception comes when they are already
            // there.
            TLoggingCanvas::InternalWriteText(rect, text, constraints, hints);
            throw TExBase("layout failed");
        }
    };
    TFailingText device;
    device.fillHints = true;
    TCanvasRec page(nullptr, &device, nullptr);
    std::string text = "cell";
    EXPECT_THROW(page.WriteText(TRect(0, 0, 10, 10), text.c_str(), 0, nullptr), TExBase);
    // The new text is as long as the old one and so can overwrite the same buffer. A record that
    // had kept only the pointer would then dump "gone".
    text = "gone"; // the caller's text changes once the call is over
    ASSERT_EQ(page.RecordCount(), 1);
    // The four hints are 100 apart from x 0, written by the device before it threw.
    EXPECT_EQ(DumpText(page), "WriteText Rect=[{(0,0),(10,10)}] Str=[cell] Constraints=[0] "
                              "TextHints=(0,0)-[c] (100,0)-[e] (200,0)-[l] (300,0)-[l]\n");
    // From here on Reset has no target to reset and just drops the records, including the one
    // whose call failed.
    page.DetachTarget();
    page.Reset();
    EXPECT_EQ(page.RecordCount(), 0);
}

TEST(TCanvasRec, RecordsGrowIn512Steps) {
    TLoggingCanvas device;
    TCanvasRec page(nullptr, &device, nullptr);
    // 1500 lies beyond 512 and 1024 and short of 1536, so steps of 512 mean growing more than once
    // and ending with a partly used one.
    for (int i = 0; i < 1500; ++i)
        page.PenDown();
    EXPECT_EQ(page.RecordCount(), 1500);
}

// ---- playback
// -----------------------------------------------------------------------------------------------

// A page as the placement engine draws one: nested states, texts at the cursor, lines, a filled box.
void DrawSamplePage(TCanvas& c) {
    // Works on the plain interface, so the same calls could be made on a page or straight on a
    // device.
    c.SetFont(0, "Arial", 423, 0);
    c.SetColor(0, 0, 0);
    c.PushState();
    c.MoveOrigin(TVector(2000, 3000), 1);
    c.WriteText(TRect(0, 0, 0, 0), "Invoice", 0x70, nullptr);
    c.NewLine();
    c.WriteText(TRect(0, 0, 5000, 0), "wrapped text", 0x40, nullptr);
    c.Rectangle(TRect(0, 0, 5000, 1000));
    c.PenUp();
    // The pen is up, so this leaves no device call and no extent, but it is still recorded. If
    // playback lost the PenUp before it, an extra line would show in the player's log.
    c.Line(0, 0, 100, 100); // nothing reaches the device
    c.PenDown();
    // The ghosted box is logged by the device but stays out of the extent, so both must be
    // compared after playback.
    c.GhostOn();
    c.RectangleFill(TRect(10, 10, 20, 20), 2);
    c.GhostOff();
    c.SetBgColor(255, 255, 0);
    c.SetBgColorActive(true);
    c.PaintBitmap("logo.png", TRect(0, 1000, 1500, 2000));
    c.WriteBarCode(TVector(0, 2500), 2, "1234", 0, 30, 2.0, 800, 0, 0, 0);
    // Adds bold to the font set at the top. The null face and size -1 leave the rest to whatever
    // the playing canvas has.
    c.SetFont(fstAddToCurrent | fstBold, nullptr, -1, 0);
    c.WriteRTF(TRect(0, 3000, 5000, 6000), "notes.rtf", 0, 0, nullptr);
    c.PopState();
    // PopState has brought the origin back to (0,0), so the footer starts at page (100,100).
    c.SetCursor(TVector(100, 100));
    c.WriteText(TRect(0, 0, 0, 0), "footer", 0x70, nullptr);
}

TEST(TCanvasRec, APlayedPageGivesTheDeviceTheSameCallsAsTheRecordingRun) {
    TLoggingCanvas measuring;
    measuring.EnableOutput(); // so that the recording run draws as well and its calls can be compared
    TCanvasRec page(nullptr, &measuring, nullptr);
    DrawSamplePage(page);
    // Two empty logs would also be equal, so this makes sure there is something to compare.
    ASSERT_FALSE(measuring.Calls().empty());

    TLoggingCanvas player;
    player.EnableOutput();
    page.Playback(&player);
    // The texts can match call for call because the measuring canvas fills no hints, so playback
    // has to lay them out again through InternalWriteText.
    EXPECT_EQ(player.CallsText(), measuring.CallsText());
    EXPECT_EQ(player.GetCursor(), measuring.GetCursor());
    EXPECT_EQ(player.GetState()->extent, measuring.GetState()->extent);
    EXPECT_EQ(player.fontStyle, measuring.fontStyle);
    EXPECT_EQ(player.fontFace, measuring.fontFace); // the null face of the style change kept the face

    TLoggingCanvas again; // a page plays any number of times
    again.EnableOutput();
    page.Playback(&again);
    EXPECT_EQ(again.CallsText(), measuring.CallsText());
}

TEST(TCanvasRec, PlaybackNeitherEnablesNorResetsTheDevice) {
    TLoggingCanvas measuring;
    TCanvasRec page(nullptr, &measuring, nullptr);
    // This switches on the measuring canvas alone and leaves no record that could switch on the
    // player.
    page.EnableOutput(); // not recorded
    page.Line(0, 0, 10, 10);
    TLoggingCanvas player; // output left disabled by its creator
    // An origin set by the player's creator, to show whether playback starts with a reset.
    player.SetOrigin(TVector(50, 50), 1);
    page.Playback(&player);
    // The page does hold a line, but the player's output is off and a drawing then stops before
    // the device.
    EXPECT_TRUE(player.Calls().empty());
    EXPECT_EQ(player.GetState()->origin, TVector(50, 50));
}

TEST(TCanvasRec, PlaybackWritesItsTraceMarkersAlsoForAnEmptyPage) {
    TLoggingCanvas measuring;
    TCanvasRec page(nullptr, &measuring, nullptr);
    TLoggingCanvas player;
    // The markers go to the canvas trace and not to the player, so they are captured here and the
    // player's log is of no interest.
    TCanvasTraceCapture trace;
    page.Playback(&player);
    EXPECT_EQ(trace.Text(), "\nPLAYBACK STARTED\n\nPLAYBACK TERMINATED\n\n");
}

TEST(TCanvasRec, TextHintsStandInForTheLayoutOnlyOnACanvasThatAcceptsThem) {
    TLoggingCanvas pdfLike; // measures like the PDF device: fills the hints
    pdfLike.fillHints = true;
    TCanvasRec page(nullptr, &pdfLike, nullptr);
    // Without an origin, hints kept in page coordinates would look the same as relative ones.
    page.SetOrigin(TVector(1000, 0), 1);
    page.WriteText(TRect(0, 0, 0, 0), "ab", 0x70, nullptr);

    TLoggingCanvas gdiLike;
    gdiLike.EnableOutput();
    page.Playback(&gdiLike);
    // The hints are drawn at x 1000 and 1100 as recorded. If playback added the origin again, they
    // would be at 2000 and 2100.
    EXPECT_EQ(gdiLike.Calls(), (std::vector<std::string>{"InternalWriteTextHints (1000,0)a (1100,0)b"}));

    TLoggingCanvas refusing;
    refusing.EnableOutput();
    // This player gets the same record but cannot use its hints, so the text itself is laid out
    // again from the rectangle and constraints.
    refusing.acceptsHints = false;
    page.Playback(&refusing);
    EXPECT_EQ(refusing.Calls(), (std::vector<std::string>{"InternalWriteText {(1000,0),(1000,0)} [ab] 112"}));
}

TEST(TCanvasRec, AGlobalKeyIsResolvedAgainOnPlaybackAndItsHintsUsedOnlyWhileItsValueHolds) {
    TKeyTable rootKeys; // the table the layout run prints from
    rootKeys.Set("Pages", "3");
    TLoggingCanvas pdfLike(&rootKeys);
    pdfLike.fillHints = true;
    TKeyTable pageKeys; // the page's own copy, played from later
    TCanvasRec page(&pageKeys, &pdfLike, nullptr);
    // The page's own table is still empty. The value 3 comes from the target's table, so the
    // recording run prints from one table and the playback below from another.
    page.WriteGlobalKey(TRect(0, 0, 0, 0), "pages", 0x70, nullptr);
    ASSERT_EQ(pdfLike.Calls(), (std::vector<std::string>{"InternalWriteText {(0,0),(0,0)} [3] 112"}));

    // The key is looked up again on playback. It gives 3, the value the hints were made for, so
    // they are drawn without a new layout.
    pageKeys.Set("Pages", "3"); // unchanged: the recorded positions are still right
    TLoggingCanvas same(&pageKeys);
    same.EnableOutput();
    page.Playback(&same);
    EXPECT_EQ(same.Calls(), (std::vector<std::string>{"InternalWriteTextHints (0,0)3"}));

    pageKeys.Set("Pages", "12"); // the total was set after this page: lay the new value out
    TLoggingCanvas changed(&pageKeys);
    changed.EnableOutput();
    page.Playback(&changed);
    // The hints hold a single '3' and cannot show "12", so they are passed over and the text goes
    // through the device's layout.
    EXPECT_EQ(changed.Calls(), (std::vector<std::string>{"InternalWriteText {(0,0),(0,0)} [12] 112"}));
}

// Hints drawn on playback do not move the cursor by themselves; the record puts it back where the
// layout left it, so a key laid out again (its value changed) follows the text before it.
TEST(TCanvasRec, AKeyLaidOutAgainAfterHintedTextStartsWhereThatTextEnded) {
    TKeyTable rootKeys;
    rootKeys.Set("Pages", "3");
    TLoggingCanvas pdfLike(&rootKeys); // 100 per character
    pdfLike.fillHints = true;
    TKeyTable pageKeys;
    TCanvasRec page(&pageKeys, &pdfLike, nullptr);
    page.SetOrigin(TVector(1000, 500), 1);
    // From page x 1000 the recording run puts "of" up to 1200, the key's "3" up to 1300 and "!" up
    // to 1400.
    page.WriteText(TRect(0, 0, 0, 0), "of", 0x70, nullptr);
    page.WriteGlobalKey(TRect(0, 0, 0, 0), "pages", 0x70, nullptr);
    page.WriteText(TRect(0, 0, 0, 0), "!", 0x70, nullptr);

    pageKeys.Set("Pages", "12"); // the total, known only after the last page
    TLoggingCanvas gdiLike(&pageKeys);
    gdiLike.EnableOutput();
    page.Playback(&gdiLike);
    // The new "12" starts at 1200, where "of" ended, because the record put the cursor there after
    // drawing its hints. The "!" has unchanged hints and so stays at 1300, its place after the
    // one-character value, although "12" now takes the room up to 1400.
    EXPECT_EQ(gdiLike.Calls(), (std::vector<std::string>{"InternalWriteTextHints (1000,500)o (1100,500)f",
                                                         "InternalWriteText {(1200,500),(1000,500)} [12] 112",
                                                         "InternalWriteTextHints (1300,500)!"}));
    // Both cursors end at page (1400,500), since the last record also restores the position its
    // layout had reached.
    EXPECT_EQ(gdiLike.GetCursor(), pdfLike.GetCursor());
}

TEST(TCanvasRec, PlayingWriteRtfStoresThePlayersLastCharacterIdInTheRecord) {
    TLoggingCanvas measuring;
    measuring.rtfLastCharId = 10;
    TCanvasRec page(nullptr, &measuring, nullptr);
    int callersLast = 0;
    page.WriteRTF(TRect(0, 0, 100, 100), "a.rtf", 0, 0, &callersLast);
    EXPECT_EQ(callersLast, 10);
    auto* rec = static_cast<TRecWriteRTF*>(page.Record(0));
    // The record holds the 0 the caller passed in. The 10 from the measuring device went to the
    // caller's variable alone.
    EXPECT_EQ(rec->LastCharId, 0);

    TLoggingCanvas player;
    player.rtfLastCharId = 77;
    page.Playback(&player);
    // Playback uses the record's own field as the result variable, so playing changes the record,
    // and each run overwrites what the one before it left.
    EXPECT_EQ(rec->LastCharId, 77);
    player.rtfLastCharId = 78;
    page.Playback(&player);
    EXPECT_EQ(rec->LastCharId, 78);
    EXPECT_EQ(callersLast, 10); // the recording caller's variable is not touched by playback
}

TEST(TCanvasRec, AStyleChangeWithoutFaceKeepsThePlayersFace) {
    TLoggingCanvas measuring;
    TCanvasRec page(nullptr, &measuring, nullptr);
    // The null face has to arrive at the player as null. Turned into "", it would replace the
    // player's face with an empty name.
    page.SetFont(fstAddToCurrent | fstBold, nullptr, -1, 0);
    page.SetFont(0, "", 400, 0); // an empty face is a face name, and stays one
    TLoggingCanvas player;
    page.Playback(&player);
    // The empty face shows in the log as nothing between two blanks, while the null one is written
    // as NULL.
    EXPECT_EQ(player.Calls(),
              (std::vector<std::string>{"InternalSetFont 258 NULL -1 0", "InternalSetFont 0  400 0"}));
}

// ---- registration and the stored form
// -----------------------------------------------------------------------

TEST(CanvasRecords, EveryKindIsRegisteredUnderItsClassName) {
    RegisterCanvasClasses();
    RegisterCanvasClasses(); // a second call changes nothing
    const TRttisRegistry& registry = TRttisRegistry::Default();
    ASSERT_NE(registry.FindByName("TRec"), nullptr);
    // Relies on the kinds being numbered from 0 without gaps, so that each value below
    // TRecKindCount is a valid one.
    for (int i = 0; i < TRecKindCount; ++i) {
        auto kind = static_cast<TRecKind>(i);
        const char* name = TRecKindName(kind);
        ASSERT_NE(name, nullptr);
        SCOPED_TRACE(name);
        const TRttisClass* entry = registry.FindByName(name);
        ASSERT_NE(entry, nullptr);
        // Every record class must derive from TRec, because stored records are read back by asking
        // TRec's class for an object.
        EXPECT_TRUE(entry->IsA(TRec::Class()));
        std::unique_ptr<TRttisObject> made(entry->New());
        // The registry makes plain TRttisObject pointers, so the cast checks that the object
        // really is a record before its kind is asked.
        auto* rec = dynamic_cast<TRec*>(made.get());
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->Kind(), kind);
        // Compares addresses: the object's class and the registry's entry are one and the same
        // object and not just two with equal names.
        EXPECT_EQ(&rec->GetRttisClass(), entry);
        // The second way to make a record, from its kind instead of its class name, must agree
        // with the registry.
        std::unique_ptr<TRec> fresh(NewCanvasRecord(kind));
        EXPECT_EQ(fresh->Kind(), kind);
    }
    // One past the last kind and one before the first both give null, so a caller with a kind from
    // outside has to check the result.
    EXPECT_EQ(TRecKindName(static_cast<TRecKind>(TRecKindCount)), nullptr);
    EXPECT_EQ(NewCanvasRecord(static_cast<TRecKind>(-1)), nullptr);
    EXPECT_STREQ(TRecKindName(TRecKind::WriteText), "TRecWriteText");
}

TEST(CanvasRecords, EveryKindSurvivesItsStoredFormAndRejectsEveryShortenedOne) {
    RegisterCanvasClasses();
    TEveryKindPage p;
    for (int i = 0; i < p.page.RecordCount(); ++i) {
        const TRec& rec = *p.page.Record(i);
        SCOPED_TRACE(Printed(rec));
        TMemoryOStream out;
        // WriteObject returns 0 on success. Any other value ends the test, since the bytes would
        // not be worth reading.
        ASSERT_EQ(rec.GetRttisClass().WriteObject(out, rec), 0);
        const std::vector<uint8_t>& bytes = out.Bytes();

        TMemoryIStream whole(bytes.data(), bytes.size());
        // The reader asks for TRec in general, and the id at the start of the bytes decides which
        // record class is made.
        std::unique_ptr<TRec> copy = ReadObjectAs<TRec>(TRec::Class(), whole);
        EXPECT_EQ(Printed(*copy), Printed(rec));
        // Nothing may be left over, or the next record in a longer stream would be read from the
        // wrong place.
        EXPECT_EQ(whole.Remaining(), 0u);

        // Tries every length from 0 up to one byte short of the whole, so the cut falls inside
        // each field once. The full length is left out because it is valid.
        for (size_t n = 0; n < bytes.size(); ++n) {
            TMemoryIStream cut(bytes.data(), n);
            EXPECT_THROW(TRec::Class().ReadObject(cut), TRttisReadError) << n << " of " << bytes.size();
        }
    }
}

// Hints kept in the page's compact memory store and read back as the flat {x, y, ch} triples, whatever
// the values: negative, beyond 16 bits, wide characters, a bad coordinate, many lines.
TEST(CanvasRecords, RecordedHintsStoreAsFlatTriplesWhateverTheirValues) {
    RegisterCanvasClasses();
    // Each entry goes beyond some narrow field: x 70000 needs more than 16 bits, 0x20AC more than
    // 8 for the character, and the int32 limits leave no room for a difference between neighbours
    // in the same type.
    std::vector<TTextHint> awkward = {{-5000, -300, 'x'}, {70000, -300, 0x20AC}, {INT32_MIN, INT32_MAX, -1},
                                      {BadValue, 7, 'r'}, {0, 0, INT32_MAX},     {32767, -32768, 0xFF}};
    // Adds 300 one-glyph lines whose y runs up to 299 * 420 = 125580, also past 16 bits, while x
    // keeps returning to 200.
    for (int32_t line = 0; line < 300; ++line)
        awkward.push_back({200 + line % 7, line * 420, 'a' + line % 26});
    TTextHints given;
    LeRecord want;
    // The stored form is the class id and the count, then three int32 values per hint. However the
    // page packs its hints in memory, these bytes must not change.
    want.id(TRecWriteTextHints::Class()).i32(static_cast<int32_t>(awkward.size()));
    for (const TTextHint& h : awkward) {
        given.Push(h.x, h.y, h.ch);
        want.i32(h.x).i32(h.y).i32(h.ch);
    }
    TLoggingCanvas device;
    TCanvasRec page(nullptr, &device, nullptr);
    page.WriteTextHints(&given);
    page.DetachTarget();
    given.Clear(); // the record keeps its own copy

    const TRec& rec = *page.Record(0);
    TMemoryOStream out;
    ASSERT_EQ(rec.GetRttisClass().WriteObject(out, rec), 0);
    EXPECT_EQ(out.Bytes(), want.bytes);
    TMemoryIStream in(out.Bytes().data(), out.Bytes().size());
    std::unique_ptr<TRec> copy = ReadObjectAs<TRec>(TRec::Class(), in);
    const TTextHints& loaded = static_cast<const TRecWriteTextHints&>(*copy).Hints;
    // Checked before the loop, which would otherwise index by a count that does not belong to the
    // expected list.
    ASSERT_EQ(loaded.Count(), static_cast<int32_t>(awkward.size()));
    for (int32_t i = 0; i < loaded.Count(); ++i)
        EXPECT_EQ(loaded[i], awkward[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(Printed(*copy), Printed(rec));
}

// Texts kept in the page's memory keep null apart from "" in their stored form, and a text far longer
// than the page's memory blocks records whole among many small records.
TEST(CanvasRecords, TextsInThePagesMemoryKeepNullAndLength) {
    RegisterCanvasClasses();
    TLoggingCanvas device;
    TCanvasRec page(nullptr, &device, nullptr);
    // Far longer than a usual text, so it has to be kept whole between the small records before
    // and after it.
    const std::string longText(5000, 'w');
    page.SetFont(0, nullptr, 300, 0); // null face: keep the player's
    page.SetFont(0, "Arial", 300, 0);
    page.SetFont(2, "Arial", 300, 0); // the same face again
    page.WriteText(TRect(0, 0, 10, 10), longText.c_str(), 0, nullptr);
    // Even numbers write "ab" and odd ones the empty text. Four records come before these, so
    // number i is record 4 + i and the last, 1999, is record 2003 with an empty text.
    for (int i = 0; i < 2000; ++i)
        page.WriteText(TRect(i, 0, 10, 10), i % 2 ? "" : "ab", 0, nullptr);
    // An empty text moves nothing, so this is where "ab" at (1998,0) left the cursor, the start of
    // the next line at (1998,400).
    const TVector after = device.GetCursor(); // where the last text left the cursor
    page.DetachTarget();

    // EXPECT is used because a fatal ASSERT returns no value and cannot stand in a function that
    // returns the bytes.
    auto stored = [](const TRec& rec) {
        TMemoryOStream out;
        EXPECT_EQ(rec.GetRttisClass().WriteObject(out, rec), 0);
        return out.Bytes();
    };
    // The null face is stored as null and not as "", so a page read back still leaves the player's
    // face alone.
    EXPECT_EQ(stored(*page.Record(0)),
              LeRecord().id(TRecSetFont::Class()).i32(0).str(nullptr).i32(300).i32(0).bytes);
    EXPECT_EQ(Printed(*page.Record(2)), "SetFont Style=[2] FaceName=[Arial] Size=[300] Escapement=[0]");
    EXPECT_EQ(Printed(*page.Record(3)),
              "WriteText Rect=[{(0,0),(10,10)}] Str=[" + longText + "] Constraints=[0] TextHints=");
    EXPECT_EQ(Printed(*page.Record(2003)),
              "WriteText Rect=[{(1999,0),(10,10)}] Str=[] Constraints=[0] TextHints=");
    LeRecord last;
    // A text record stores its hints ahead of its own fields, which is why the count follows the
    // id directly.
    last.id(TRecWriteText::Class()).i32(0);        // no hints
    last.i32(1999).i32(0).i32(10).i32(10).str(""); // rect, the empty text (not null)
    last.i32(0).i32(after.x).i32(after.y);         // constraints, the cursor after it
    EXPECT_EQ(stored(*page.Record(2003)), last.bytes);
}

// A text spelled by its hints shares their characters; it stays the text when the hints change, and a
// text the hints do not spell keeps its own copy.
TEST(CanvasRecords, ATextSharingItsHintsCharactersOutlivesAChangeOfTheHints) {
    TLoggingCanvas device;
    device.fillHints = true;
    TCanvasRec page(nullptr, &device, nullptr);
    page.WriteText(TRect(0, 0, 10, 10), "cell", 0, nullptr);
    // The second text is recorded with no hints that spell it, so it cannot share characters and
    // has to keep its own.
    device.fillHints = false;
    page.WriteText(TRect(0, 0, 10, 10), "other", 0, nullptr);
    page.DetachTarget();
    auto* shared = static_cast<TRecWriteText*>(page.Record(0));
    // Growing the hints and then emptying them covers both ways the shared characters could be
    // lost to the text.
    shared->Hints.Push(900, 0, 'X');
    shared->Hints.Clear();
    // The dump shows the changed, now empty hints next to the untouched text.
    EXPECT_EQ(Printed(*shared), "WriteText Rect=[{(0,0),(10,10)}] Str=[cell] Constraints=[0] TextHints=");
    EXPECT_EQ(Printed(*page.Record(1)),
              "WriteText Rect=[{(0,0),(10,10)}] Str=[other] Constraints=[0] TextHints=");
}

TEST(CanvasRecords, DamagedFieldsAreRejected) {
    RegisterCanvasClasses();
    // Puts a valid class id in front of the damaged fields, so that reading gets past the choice
    // of class and fails on the field under test.
    auto withId = [](const TRttisClass& cls, std::vector<uint8_t> fields) {
        return LeRecord().id(cls).raw(fields).bytes;
    };
    // The bytes are little-endian: four times 0xFF is the count -1, and 00 00 00 40 is 1073741824
    // hints with just four bytes behind it.
    struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        {"a bool that is neither 0 nor 1", withId(TRecSetBgColorActive::Class(), {2})},
        {"a negative hint count", withId(TRecWriteTextHints::Class(), {0xFF, 0xFF, 0xFF, 0xFF})},
        {"a hint count beyond the data",
         withId(TRecWriteTextHints::Class(), {0x00, 0x00, 0x00, 0x40, 1, 0, 0, 0})},
    };
    for (const auto& k : cases) {
        TMemoryIStream in(k.bytes.data(), k.bytes.size());
        EXPECT_THROW(TRec::Class().ReadObject(in), TRttisReadError) << k.what;
    }
}

} // namespace

TEST(TCanvasRec, APlayOnlyPageNeverReachesItsFormerDevice) {
    // Declared outside the block so that it outlives the device it was recorded with.
    std::unique_ptr<TCanvasRec> page;
    {
        TLoggingCanvas device;
        device.EnableOutput();
        page = std::make_unique<TCanvasRec>(nullptr, &device, nullptr);
        page->Line(0, 0, 10, 10);
        // Has to come before the end of the block. A page that kept its target would go on to call
        // a destroyed device.
        page->DetachTarget();
    } // the device is gone
    EXPECT_EQ(page->Target(), nullptr);
    EXPECT_THROW(page->Line(1, 1, 2, 2), TExBase);
    // Queries are answered by the target as well, so without one they throw just as drawing calls
    // do.
    EXPECT_THROW(page->GetCursor(), TExBase);
    EXPECT_EQ(page->RecordCount(), 1); // the refused call recorded nothing
    std::ostringstream dump;
    page->Dump(dump);
    TLoggingCanvas player;
    player.EnableOutput();
    page->Playback(&player);
    // Only the line from before the detaching is played. The refused one left no record.
    EXPECT_EQ(player.CallsText(), "InternalLine {(0,0),(10,10)}\n");
    page->Reset();
    EXPECT_EQ(page->RecordCount(), 0);
}

namespace {

// ---- random pages against what each call must leave
// Pages of random records of every kind, with texts from empty to several blocks long, faces that
// repeat, hints on the edges of their narrow forms and glyph steps from 1 to 300, recorded, dumped,
// stored, played and reset on one page object over and over: the dump is what each call must print,
// every record survives its stored form, and a playback repeats the recording run's calls.
class TRandomPage {
public:
    // The same seed gives the same sequence of numbers, so a failing round can be run again.
    explicit TRandomPage(uint32_t seed) : rng_(seed) {}

    // Gives 0 to n - 1. n must not be 0.
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
    // -10000 to 10000. The range is small enough that origins summed over a round of fewer than
    // 120 calls stay far inside an int32.
    int32_t Coord() { return static_cast<int32_t>(Below(20001)) - 10000; }

    std::string Text() {
        // Of 30 values, three give the empty text, one gives 600 to 1999 characters and the rest 1
        // to 12.
        const uint32_t kind = Below(30);
        const size_t n = kind < 3    ? 0
                         : kind == 3 ? 600 + Below(1400)
                                     : 1 + Below(12); // long: a block of its own
        std::string s;
        // About one character in twenty is a byte from 0x80 to 0xFF and the others are small
        // letters. A zero byte cannot occur, so c_str() hands over the full length.
        for (size_t i = 0; i < n; ++i)
            s += Below(20) == 0 ? static_cast<char>(0x80 + Below(0x80)) : static_cast<char>('a' + Below(26));
        return s;
    }

    // Hints handed to WriteTextHints: steps and characters just inside and outside each narrow field.
    std::vector<TTextHint> Hints() {
        // The values sit on both sides of 255 and of the signed 16-bit limits, where a packed form
        // would have to change its width.
        static const int32_t kSteps[] = {0, 1, 255, 256, -1, 32767, 32768, -32769, 100};
        static const int32_t kChars[] = {'a', 0, 255, 256, 65535, 65536, -1, INT32_MIN, INT32_MAX};
        std::vector<TTextHint> out;
        // One list in eight has 200 to 599 hints, the others 0 to 19, so the empty list is covered
        // as well.
        const uint32_t n = Below(8) == 0 ? 200 + Below(400) : Below(20);
        // Kept in 64 bits so that adding a step cannot overflow before the clamp below.
        int64_t x = Coord(), y = Coord();
        for (uint32_t i = 0; i < n; ++i) {
            // The first hint stays at the starting x. After that two steps in three are the even
            // 100 of ordinary text and the rest come from the table.
            if (i > 0)
                x += Below(3) ? 100 : kSteps[Below(std::size(kSteps))];
            if (Below(10) == 0)
                y += kSteps[Below(std::size(kSteps))];
            // Brings the sum back into int32 range, so the casts below lose nothing.
            x = std::clamp<int64_t>(x, INT32_MIN, INT32_MAX);
            y = std::clamp<int64_t>(y, INT32_MIN, INT32_MAX);
            out.push_back(
                {static_cast<int32_t>(x), static_cast<int32_t>(y),
                 Below(4) ? static_cast<int32_t>('a' + Below(26)) : kChars[Below(std::size(kChars))]});
        }
        return out;
    }

private:
    std::mt19937 rng_;
};

// Builds the hint part of a dump line independently of the records. An empty list gives the empty
// string, and the separator is set after the first hint so that none stands in front or at the
// end.
std::string HintsText(const std::vector<TTextHint>& hints) {
    std::ostringstream o;
    const char* separator = "";
    for (const TTextHint& h : hints) {
        // The dump prints a character as its low byte, so 256 comes out as a zero byte and -1 as
        // 0xFF. Wider differences show up in the stored bytes and not here.
        o << separator << TVector(h.x, h.y) << "-[" << static_cast<char>(h.ch & 0xFF) << ']';
        separator = " ";
    }
    return o.str();
}

TEST(CanvasRecords, RandomPagesDumpStoreAndPlayAsTheirCallsDid) {
    RegisterCanvasClasses();
    TRandomPage random(19122026);
    TKeyTable keys;
    keys.Set("Title", "Sales");
    keys.Set("Empty", "");
    TLoggingCanvas measuring(&keys);
    measuring.fillHints = true;
    // One page and one device serve all rounds, so anything that Reset leaves behind would disturb
    // a later round.
    TCanvasRec page(&keys, &measuring, nullptr);
    // "Arial" is listed twice to make repeated faces common. The null entry is dumped like the
    // empty one but is a different value.
    static const char* const kFaces[] = {"Arial", "Arial", "Courier New", "", nullptr};
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        page.Reset();
        // Has to follow page.Reset(), which also resets this canvas and switches its output off.
        measuring.EnableOutput();
        // Leaves only this round's calls in the log that the playback is compared with.
        measuring.ClearCalls();
        static const int kWidths[] = {1, 100, 255, 256, 300};
        measuring.charWidth = kWidths[random.Below(std::size(kWidths))];
        // A second account of the origins, kept by hand, because hints are recorded in page
        // coordinates and the expected ones need the origin in force at each text.
        std::vector<TVector> origins{TVector(0, 0)}; // the state stack's origins, top last
        std::string want;
        const uint32_t calls = random.Below(120);
        for (uint32_t c = 0; c < calls; ++c) {
            std::ostringstream line;
            // The compiler may evaluate these four draws in any order. The call and its expected
            // line both use the finished rectangle, so the order does not matter to the check.
            const TRect rect(random.Coord(), random.Coord(), random.Coord(), random.Coord());
            // Seventeen values: text takes three of them to be the most frequent, and 16 falls to
            // the default case.
            switch (random.Below(17)) {
            case 0:
            case 1:
            case 2: { // the device lays the text out glyph by glyph from the rectangle's corner
                const std::string text = random.Text();
                page.WriteText(rect, text.c_str(), 0, nullptr);
                // Works out the hints from the rectangle's corner, the current origin and the
                // width. With corner x 5, origin x 10 and width 100, the first two glyphs are at
                // 15 and 115.
                std::vector<TTextHint> hints;
                for (size_t i = 0; i < text.size(); ++i)
                    hints.push_back(
                        {rect.p1.x + origins.back().x + static_cast<int32_t>(i) * measuring.charWidth,
                         rect.p1.y + origins.back().y, static_cast<unsigned char>(text[i])});
                line << "WriteText Rect=[" << rect << "] Str=[" << text
                     << "] Constraints=[0] TextHints=" << HintsText(hints);
                break;
            }
            case 3: {
                const std::vector<TTextHint> hints = random.Hints();
                TTextHints given;
                for (const TTextHint& h : hints)
                    given.Push(h.x, h.y, h.ch);
                // The positions are expected back as given, without the origin, since hints handed
                // in are taken to be page coordinates already.
                page.WriteTextHints(&given);
                line << "WriteTextHints TextHints=" << HintsText(hints);
                break;
            }
            case 4: {
                // "empty" is in the table with an empty value, so it is recorded and dumped like
                // the other but makes no device call.
                const char* key = random.Below(2) ? "title" : "empty";
                page.WriteGlobalKey(TRect(0, 0, 0, 0), key, 0x70, nullptr);
                line << "WriteGlobalKey Rect=[{(0,0),(0,0)}] Key=[" << key << "] Constraints=[112]";
                break;
            }
            case 5: {
                const std::string file = random.Text() + ".rtf";
                // 3 is what the dump must show, whatever the device puts into the variable during
                // the call.
                int last = 3;
                page.WriteRTF(rect, file.c_str(), 0, 12, &last);
                line << "WriteRTF Rect=[" << rect << "] FileName=[" << file
                     << "] Constraints=[0] StartCharId=[12] LastCharId=[3]";
                break;
            }
            case 6: {
                const std::string text = random.Text();
                page.WriteBarCode(TVector(10, 20), 4, text.c_str(), 2, 30, 2.5, 800, 5, 90, 250);
                line << "WriteBarCode Position=[(10,20)] CodeType=[4] String=[" << text
                     << "] Options=[2] ModuleWidth=[30] Ratio=[2.5] BarHeight=[800] InterSpace=[5] "
                        "Rotation=[90] "
                        "FontHeight=[250]";
                break;
            }
            case 7:
                page.NewLine();
                line << "NewLine";
                break;
            case 8:
                page.Line(rect.p1.x, rect.p1.y, rect.p2.x, rect.p2.y);
                line << "Line Rect=[" << rect << "]";
                break;
            case 9:
                if (random.Below(2)) {
                    page.Rectangle(rect);
                    line << "Rectangle Rect=[" << rect << "]";
                } else {
                    page.RectangleFill(rect, 0.5);
                    line << "RectangleFill Rect=[" << rect << "] FillType=[0.5]";
                }
                break;
            case 10: {
                const std::string file = random.Text();
                if (random.Below(2)) {
                    page.PaintBitmap(file.c_str(), rect);
                    line << "PaintBitmap FileName=[" << file << "] Rect=[" << rect << "]";
                } else {
                    page.PaintOLE(file.c_str(), rect, TVector(1, 2), 0.5, 2);
                    line << "PaintOLE FileName=[" << file << "] Rect=[" << rect
                         << "] Origin=[(1,2)] ScalingX=[0.5] ScalingY=[2]";
                }
                break;
            }
            case 11: {
                static const char* const kSwitches[] = {"PenUp", "PenDown", "GhostOn", "GhostOff"};
                const uint32_t k = random.Below(4);
                // The order of these branches must match kSwitches, which supplies the expected
                // name for the same number.
                k == 0 ? page.PenUp() : k == 1 ? page.PenDown() : k == 2 ? page.GhostOn() : page.GhostOff();
                line << kSwitches[k];
                break;
            }
            case 12: {
                const TVector v(random.Coord(), random.Coord());
                if (random.Below(2)) {
                    page.SetOrigin(v, 1);
                    origins.back() = v;
                    line << "SetOrigin Origin=[" << v << "] ResetCursor=[1]";
                } else {
                    page.MoveOrigin(v, 0);
                    // A move adds to the top origin, whereas SetOrigin above replaces it.
                    origins.back() = origins.back() + v;
                    line << "MoveOrigin Displacement=[" << v << "] ResetCursor=[0]";
                }
                break;
            }
            case 13:
                if (random.Below(2)) {
                    page.PushState();
                    // The pushed state starts with the origin of the one below it.
                    origins.push_back(origins.back());
                    line << "PushState";
                } else {
                    page.PopState();
                    // A pop on the bottom state is refused by the device, so the account keeps its
                    // last entry. The call is still recorded, which is why the PopState line is
                    // expected either way.
                    if (origins.size() > 1)
                        origins.pop_back();
                    line << "PopState";
                }
                break;
            case 14: {
                const TVector v(random.Coord(), random.Coord());
                page.SetCursor(v);
                line << "SetCursor v=[" << v << "]";
                break;
            }
            case 15: {
                const char* face = kFaces[random.Below(std::size(kFaces))];
                page.SetFont(1, face, 423, 900);
                // A null pointer must not be streamed, and the dump shows it as an empty face
                // anyway.
                line << "SetFont Style=[1] FaceName=[" << (face ? face : "")
                     << "] Size=[423] Escapement=[900]";
                break;
            }
            default: {
                const uint32_t k = random.Below(3);
                if (k == 0) {
                    page.SetColor(255, 128, 0);
                    line << "SetColor Red=[255] Green=[128] Blue=[0]";
                } else if (k == 1) {
                    page.SetBgColor(1, 2, 3);
                    line << "SetBgColor Red=[1] Green=[2] Blue=[3]";
                } else {
                    page.SetBgColorActive(true);
                    line << "SetBgColorActive Active=[1]";
                }
                break;
            }
            }
            want += line.str() + "\n";
        }
        // Each call makes exactly one record, refused pops and empty texts included.
        ASSERT_EQ(page.RecordCount(), static_cast<int>(calls));
        ASSERT_EQ(DumpText(page), want);

        for (int i = 0; i < page.RecordCount(); ++i) {
            const TRec& rec = *page.Record(i);
            TMemoryOStream out;
            ASSERT_EQ(rec.GetRttisClass().WriteObject(out, rec), 0);
            TMemoryIStream in(out.Bytes().data(), out.Bytes().size());
            std::unique_ptr<TRec> copy = ReadObjectAs<TRec>(TRec::Class(), in);
            ASSERT_EQ(Printed(*copy), Printed(rec)) << i;
            // The copy is stored a second time because the dump does not show everything: a null
            // face looks empty there and a global key's hints do not appear. Equal bytes cover
            // such fields too.
            TMemoryOStream again;
            ASSERT_EQ(copy->GetRttisClass().WriteObject(again, *copy), 0);
            ASSERT_EQ(again.Bytes(), out.Bytes()) << i;
        }

        // Laid out again (hints refused), the page repeats the recording run's calls.
        TLoggingCanvas player(&keys);
        player.EnableOutput();
        // The recording run laid its texts out, so the player has to do the same. With hints
        // accepted, its log would hold InternalWriteTextHints calls instead.
        player.acceptsHints = false;
        // The keys are written at the cursor, whose position depends on the width of earlier
        // texts, so another width could change the logged rectangles.
        player.charWidth = measuring.charWidth;
        page.Playback(&player);
        ASSERT_EQ(player.CallsText(), measuring.CallsText());
    }
}

} // namespace
