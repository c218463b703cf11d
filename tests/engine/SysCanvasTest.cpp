// The canvas built-ins: each one mapped onto its canvas operation, with its argument checks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/TKeyTable.h"
#include "engine/SystemTables.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/TLoggingCanvas.h"
#include "tests/support/ThrownText.h"
#include "tests/support/TraceCapture.h"

namespace {

// The quotes hold no method name, so this one text fits each canvas method tried in the last test.
const std::string kNoCanvas =
    "Generic error calling system methoderror executing system method '': no canvas available at this point";

// Gives a case its own canvas and global keys, so recorded calls, cursor and pushed states cannot
// leak into the next case. The calls are cleared last, so that setup leaves nothing in the log
// that the tests compare exactly.
struct TDrawing {
    TDrawing() : canvas(&keys) {
        keys.Set("Title", "Report");
        canvas.EnableOutput();
        canvas.ClearCalls();
    }
    // Points at this drawing's canvas, so the place must not outlive the drawing. The 0 and -1
    // stand for node code with no running port; port code passes 4 and a port index.
    TCallPlace Place() { return TCallPlace{0, -1, &canvas}; }
    // Must stay declared before the canvas: members are built in declaration order and destroyed
    // in reverse, so the table exists when the canvas gets its address and outlives it.
    TKeyTable keys;
    TLoggingCanvas canvas;
};

// One independent call. An empty calls text means the device must stay untouched, and result
// starts with the value's kind, so a wrong kind fails too.
struct TCanvasCase {
    const char* name;
    std::vector<TValue> args;
    const char* calls;  // the device calls, one per line
    const char* result; // Shown() of the result
};

} // namespace

// Whole-number parameters lose their fraction toward zero: 16.9 becomes 16 and -500.7 becomes
// -500. Measures keep it, so in the barcode row 2.9 turns into 2 while the 2.5 after it stays.
// Colours are split from the high byte down: 0x123456 gives 0x12, 0x34, 0x56, logged as 18 52 86.
TEST(SysCanvas, MapEachMethodOntoItsCanvasOperation) {
    TTestTree tree;
    // A text call returns the area used, from the rectangle's top left corner: two characters span
    // x 100 to 300, six span 100 to 700, and both are 400 high, the line height. NULL text draws
    // nothing and returns a bad rectangle. A background whose low 32 bits are all ones (-1 or
    // 4294967295) is just switched off, while 0 is a real colour, set first and then switched on.
    const TCanvasCase cases[] = {
        {"CanvasWriteTextFmt",
         {R(100, 200, 1100, 700), S("Hi"), N(16.9)},
         "InternalWriteText {(100,200),(1100,700)} [Hi] 16\n",
         "Rect:{(100,200),(300,600)}"},
        {"CanvasWriteTextFmt",
         {R(100, 200, 1100, 700), NullS(), N(16)},
         "",
         "Rect:{(*BAD*,*BAD*),(*BAD*,*BAD*)}"},
        {"CanvasWriteGlobaFmt",
         {R(100, 200, 1100, 700), S("TITLE"), N(16)},
         "InternalWriteText {(100,200),(1100,700)} [Report] 16\n",
         "Rect:{(100,200),(700,600)}"},
        {"CanvasLine", {P(0, 0), P(10, 20)}, "InternalLine {(0,0),(10,20)}\n", "NoType:NULL"},
        {"CanvasRectangle",
         {R(0, 0, 10, 20)},
         "InternalLine {(0,0),(10,0)}\nInternalLine {(0,0),(0,20)}\nInternalLine {(10,0),(10,20)}\n"
         "InternalLine {(0,20),(10,20)}\n",
         "NoType:NULL"},
        {"CanvasRectangleFill",
         {R(0, 0, 10, 20), N(2.5)},
         "InternalRectangleFill {(0,0),(10,20)} 2.5\n",
         "NoType:NULL"},
        {"CanvasBitmap",
         {S("logo.bmp"), R(0, 0, 10, 20)},
         "InternalPaintBitmap [logo.bmp] {(0,0),(10,20)}\n",
         "NoType:NULL"},
        {"CanvasGetBitmapSize", {S("logo.bmp")}, "InternalGetBitmapSize [logo.bmp]\n", "Point:(1500,1000)"},
        {"CanvasOle",
         {S("doc.pdf"), R(0, 0, 10, 20), P(1, 2), N(1.5), N(2)},
         "InternalPaintOLE [doc.pdf] {(0,0),(10,20)} (1,2) 1.5 2\n",
         "NoType:NULL"},
        {"CanvasGetOleSize", {S("doc.pdf")}, "InternalGetOLESize [doc.pdf]\n", "Point:(3000,2000)"},
        {"CanvasSetFont", {N(3), S("Arial"), N(-500.7)}, "InternalSetFont 3 Arial -500 0\n", "NoType:NULL"},
        {"CanvasSetFontExt", {N(1), S(""), N(400), N(900)}, "InternalSetFont 1  400 900\n", "NoType:NULL"},
        {"CanvasSetFont", {N(0), NullS(), N(400)}, "InternalSetFont 0  400 0\n", "NoType:NULL"}, // not NULL
        {"CanvasSetStyle", {N(0x102)}, "InternalSetFont 258 NULL -1 0\n", "NoType:NULL"},
        {"CanvasSetColor", {N(16711680)}, "InternalSetColor 255 0 0\n", "NoType:NULL"},
        {"CanvasSetColor", {N(255.9)}, "InternalSetColor 0 0 255\n", "NoType:NULL"},
        {"CanvasSetColor", {N(0x123456)}, "InternalSetColor 18 52 86\n", "NoType:NULL"},
        // Colours are bit fields: 2^31 and more keep their low 32 bits instead of turning white.
        {"CanvasSetColor", {N(4294967296.0 + 0x123456)}, "InternalSetColor 18 52 86\n", "NoType:NULL"},
        {"CanvasSetColor", {N(2147483648.0 + 0xFF)}, "InternalSetColor 0 0 255\n", "NoType:NULL"},
        {"CanvasSetBgColor", {N(4294967295.0)}, "InternalSetBgColorActive 0\n", "NoType:NULL"},
        {"CanvasSetBgColor",
         {N(4294967296.0 + 0x10203)},
         "InternalSetBgColor 1 2 3\nInternalSetBgColorActive 1\n",
         "NoType:NULL"},
        {"CanvasSetBgColor", {N(-1)}, "InternalSetBgColorActive 0\n", "NoType:NULL"},
        {"CanvasSetBgColor", {N(0)}, "InternalSetBgColor 0 0 0\nInternalSetBgColorActive 1\n", "NoType:NULL"},
        {"CanvasLineHeight", {}, "", "Numeric:400"},
        {"CanvasPushState", {}, "InternalPushState\n", "NoType:NULL"},
        {"CanvasPopState", {}, "", "NoType:NULL"}, // on the bottom state: refused, the canvas goes on
        {"CanvasIsPenDown", {}, "", "Numeric:1"},
        {"CanvasIsGhostOff", {}, "", "Numeric:1"},
        {"CanvasGetCursor", {}, "", "Point:(0,0)"},
        {"CanvasWriteBarcode",
         {P(10, 20), N(3), S("123"), N(0), N(2.9), N(2.5), N(1000), N(1), N(900), N(300)},
         "InternalWriteBarCode (10,20) 3 [123] 0 2 2.5 1000 1 900 300\n",
         "Rect:{(10,20),(2010,820)}"},
    };
    for (const TCanvasCase& c : cases) {
        TDrawing d;
        // The row is constant but a built-in may write into its arguments, so it gets a copy.
        std::vector<TValue> args = c.args;
        TValue result;
        std::string error;
        // Catching here names the failing row and lets later rows run. The result was not assigned
        // in that case, so the comparisons are skipped.
        if (Threw([&] { result = CallBuiltin(*tree.root, c.name, args, d.Place()); }, &error)) {
            ADD_FAILURE() << c.name << " threw " << error;
            continue;
        }
        EXPECT_EQ(d.canvas.CallsText(), c.calls) << c.name;
        EXPECT_EQ(Shown(result), c.result) << c.name;
    }
}

// The plain form must equal the formatted one with flags 112. The rectangle passed there starts at
// (0,0), yet the log shows (50,60): with 112 the corner comes from the cursor, whereas the rows
// with 16 above keep the rectangle's own corner.
TEST(SysCanvas, WriteTextAtTheCursorIsTheOneLineFormAtTheCursor) {
    TTestTree tree;
    TDrawing plain, formatted;
    plain.canvas.SetCursor(TVector(50, 60));
    formatted.canvas.SetCursor(TVector(50, 60));
    std::vector<TValue> text = {S("abc")};
    std::vector<TValue> fmt = {R(0, 0, 0, 0), S("abc"), N(112)};
    const TValue a = CallBuiltin(*tree.root, "CanvasWriteText", text, plain.Place());
    const TValue b = CallBuiltin(*tree.root, "CanvasWriteTextFmt", fmt, formatted.Place());
    EXPECT_EQ(Shown(a), Shown(b));
    EXPECT_EQ(plain.canvas.CallsText(), formatted.canvas.CallsText());
    // Pins the actual text, since two empty logs would also compare equal.
    EXPECT_EQ(plain.canvas.CallsText(), "InternalWriteText {(50,60),(0,0)} [abc] 112\n");

    TDrawing global;
    std::vector<TValue> key = {S("title")};
    CallBuiltin(*tree.root, "CanvasWriteGlobal", key, global.Place());
    EXPECT_EQ(global.canvas.CallsText(), "InternalWriteText {(0,0),(0,0)} [Report] 112\n");
}

// One drawing carries through, so the rows form a script and their order matters.
TEST(SysCanvas, StateSwitchesAndCursorRoundTrip) {
    TTestTree tree;
    TDrawing d;
    struct TStep {
        const char* name;
        std::vector<TValue> args;
        const char* result;
    };
    // A new line sets x to 0 and adds the line height to y, so (5,6) becomes (0,406). The
    // occupation is read before the pop, while the state that the line was drawn in is still the
    // current one.
    const TStep steps[] = {
        {"CanvasPenUp", {}, "NoType:NULL"},
        {"CanvasIsPenDown", {}, "Numeric:0"},
        {"CanvasPenDown", {}, "NoType:NULL"},
        {"CanvasIsPenDown", {}, "Numeric:1"},
        {"CanvasGhostOn", {}, "NoType:NULL"},
        {"CanvasIsGhostOff", {}, "Numeric:0"},
        {"CanvasGhostOff", {}, "NoType:NULL"},
        {"CanvasIsGhostOff", {}, "Numeric:1"},
        {"CanvasSetCursor", {P(5, 6)}, "NoType:NULL"},
        {"CanvasGetCursor", {}, "Point:(5,6)"},
        {"CanvasNewLine", {}, "NoType:NULL"},
        {"CanvasGetCursor", {}, "Point:(0,406)"},
        {"CanvasPushState", {}, "NoType:NULL"},
        {"CanvasLine", {P(0, 0), P(1000, 2000)}, "NoType:NULL"},
        {"CanvasGetOccupation", {}, "Rect:{(0,0),(1000,2000)}"},
        {"CanvasPopState", {}, "NoType:NULL"},
    };
    for (const TStep& s : steps) {
        std::vector<TValue> args = s.args;
        EXPECT_EQ(Shown(CallBuiltin(*tree.root, s.name, args, d.Place())), s.result) << s.name;
    }
    // The height comes back as an unsigned 32-bit number, so -1 reads as 2^32 - 1.
    d.canvas.lineHeight = -1;
    std::vector<TValue> none;
    EXPECT_EQ(Shown(CallBuiltin(*tree.root, "CanvasLineHeight", none, d.Place())), "Numeric:4294967295");
}

// The fifth argument is an output: the built-in overwrites it in the caller's own list. It starts
// as -1, so finding 42 there proves the write.
TEST(SysCanvas, WriteRtfGivesTheLastCharacterBackThroughItsFifthArgument) {
    TTestTree tree;
    TDrawing d;
    d.canvas.rtfLastCharId = 42;
    std::vector<TValue> args = {R(0, 0, 5000, 5000), S("text.rtf"), N(0), N(7.8), N(-1)};
    const TValue used = CallBuiltin(*tree.root, "CanvasWriteRTF", args, d.Place());
    EXPECT_EQ(Shown(used), "Rect:{(0,0),(1000,500)}");
    EXPECT_EQ(Shown(args[4]), "Numeric:42");
    EXPECT_EQ(d.canvas.CallsText(), "InternalWriteRTF {(0,0),(5000,5000)} [text.rtf] 0 7\n");

    // The output argument's kind is checked before drawing starts, so a String there fails the
    // call with an empty log.
    TDrawing refused;
    EXPECT_EQ(ErrorText(*tree.root, "CanvasWriteRTF", {R(0, 0, 1, 1), S("t.rtf"), N(0), N(0), S("x")},
                        refused.Place()),
              "Type cast error: expected Numeric but got a String");
    EXPECT_EQ(refused.canvas.CallsText(), "");
}

TEST(SysCanvas, LineIsTracedWhileTheCanvasTraceIsOpen) {
    TTestTree tree;
    TDrawing d;
    TCanvasTraceCapture trace;
    std::vector<TValue> args = {P(1, BadValue), P(3, 4)};
    CallBuiltin(*tree.root, "CanvasLine", args, d.Place());
    // The built-in's own line, then the canvas's; the undefined coordinate passes unchanged.
    EXPECT_EQ(trace.Text(), "Line From=(1,*BAD*) To=(3,4)\nLine Rect={(1,*BAD*),(3,4)}\n");
}

// Messages count parameters from 0, so #1 is the second argument. The leftmost problem is
// reported: CanvasWriteTextFmt gets a String for both its rectangle and its flags and complains
// about the rectangle.
TEST(SysCanvas, CheckTheirArguments) {
    TTestTree tree;
    TDrawing d;
    struct TError {
        const char* name;
        std::vector<TValue> args;
        const char* error;
    };
    const TError errors[] = {
        {"CanvasLine", {P(0, 0)}, "Missing required parameter: parameter #1"},
        {"CanvasSetColor", {S("red")}, "Type cast error: expected Numeric but got a String"},
        {"CanvasWriteBarcode",
         {P(0, 0), N(3), S("1"), N(0), N(1), N(2), N(3), N(4), N(5)},
         "Missing required parameter: parameter #9"},
        {"CanvasBitmap", {R(0, 0, 1, 1), S("x")}, "Type cast error: expected String but got a Rect"},
        {"CanvasWriteTextFmt", {S("x"), S("x"), S("x")}, "Type cast error: expected Rect but got a String"},
        {"CanvasOle", {S("a"), R(0, 0, 1, 1), P(0, 0), N(1)}, "Missing required parameter: parameter #4"},
        {"CanvasWriteRTF",
         {R(0, 0, 1, 1), S("t.rtf"), N(0), N(0)},
         "Missing required parameter: parameter #4"},
    };
    for (const TError& e : errors)
        EXPECT_EQ(ErrorText(*tree.root, e.name, e.args, d.Place()), e.error) << e.name;
    // The rows share one drawing, so this single check shows that no refused call drew a part of
    // its work first.
    EXPECT_EQ(d.canvas.CallsText(), "");
}

// Without a canvas (FindFirst, FindNext, StoreInitialState, StorePageState) every canvas method fails
// before it reads any argument, in node and in port code.
TEST(SysCanvas, FailWithoutACanvasBeforeReadingArguments) {
    TTestTree tree;
    int32_t count = 0;
    // Walks the engine's own method table, so a canvas method added there is tested without a new
    // row here.
    const TSysMethodEntry* methods = SystemMethodList(count);
    int checked = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (std::strncmp(methods[i].name, "Canvas", 6) != 0)
            continue;
        ++checked;
        EXPECT_EQ(ErrorText(*tree.root, methods[i].name, {}), kNoCanvas) << methods[i].name;
        // The same in port code, on port 1. Two Strings would be a kind error for a method such as
        // CanvasLine if it read its arguments first.
        EXPECT_EQ(ErrorText(*tree.root, methods[i].name, {S("wrong"), S("kinds")}, TCallPlace{4, 1, nullptr}),
                  kNoCanvas)
            << methods[i].name;
    }
    // Guards against a name filter that matches nothing; the number has to follow the table when
    // canvas methods are added or removed.
    EXPECT_EQ(checked, 31);
}
