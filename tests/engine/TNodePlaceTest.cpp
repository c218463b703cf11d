// TNode::Place and TNode::PlacePort on node classes scripted in C++: every outcome of a placement, the
// port walk, region offsets and change detection, the call-frame checks and the trace.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/BusyScope.h"
#include "core/TFlag.h"
#include "engine/TExEngine.h"
#include "engine/TPlacePar.h"
#include "qdl/TNodeClass.h"
#include "qdl/TPort.h"
#include "tests/engine/ScriptedTree.h"
#include "tests/support/Printed.h"
#include "tests/support/TLoggingCanvas.h"
#include "tests/support/ThrownText.h"

namespace {

// Placement parameters of pass `pass` on a page that started with pass `page`, in a run that started with
// pass 1.
TPlacePar Par(TCanvas* canvas, int32_t page, int32_t pass, TVector size = TVector(20000, 28000)) {
    TPlacePar p(canvas);
    p.Size = size;
    // The run start is fixed at pass 1, so `page` and `pass` alone pick the situation: Par(c, 1,
    // 1) starts run and page, Par(c, 1, 2) repeats the page, and Par(c, 3, 3) starts a later page
    // of the same run.
    p.FirstPassEver = 1;
    p.FirstPassOfPage = page;
    p.CurrPass = pass;
    return p;
}

// GoogleTest builds a new fixture for each test, so classes, nodes, pass counters and the canvas
// origin start fresh. The class indices passed to MakeRoot and AddChild therefore count from 0 in
// every test, in the order of the AddClass calls.
class PlaceTest : public ::testing::Test {
protected:
    TLoggingCanvas canvas;
    TScriptedTree tree;
};

} // namespace

// With no methods and no ports nothing supplies a rectangle, so all four coordinates of the result
// stay undefined, yet the placement still counts as Done.
TEST_F(PlaceTest, BareClassIsDoneAndChangedOnlyWhenItStartsItsPage) {
    tree.AddClass("Bare");
    TNode* node = tree.MakeRoot(0, 5);
    const TPlaceRet first = node->Place(Par(&canvas, 1, 1));
    EXPECT_EQ(Printed(first),
              "PLACERET Rect:{(*BAD*,*BAD*),(*BAD*,*BAD*)} Changed:1 Done:1 NeedMore:0 Stalled=0");
    EXPECT_EQ(node->region.Count(), 0);
    // The region holds no entry, but its bounds are the whole Size that was passed in, not the
    // undefined rectangle that Place returned.
    EXPECT_EQ(node->region.Bounds(), TRect(0, 0, 20000, 28000));
    EXPECT_EQ(node->lastPass, 1);
    EXPECT_EQ(node->Place(Par(&canvas, 1, 2)).flags, TPlaceRet::Done); // same page: unchanged
    EXPECT_EQ(node->Place(Par(&canvas, 3, 3)).flags, TPlaceRet::Done | TPlaceRet::Changed); // next page
}

// Pass 1 starts both the run and the page, so all four methods run, the node's before the port's.
// Pass 2 continues the page and runs none. Pass 3 starts a page within the same run, so just the
// two StorePageState methods run again.
TEST_F(PlaceTest, StoreMethodsRunOncePerRunAndPerPageInOrder) {
    TNodeClass* c = tree.AddClass("Counted", {"Body"});
    std::vector<std::string> calls;
    c->codes.Append(Store("StoreInitialState", [&](TScriptedCall&) { calls.push_back("node initial"); }));
    c->codes.Append(Store("StorePageState", [&](TScriptedCall&) { calls.push_back("node page"); }));
    c->Port(0)->codes.Append(
        Store("StoreInitialState", [&](TScriptedCall&) { calls.push_back("port initial"); }));
    c->Port(0)->codes.Append(Store("StorePageState", [&](TScriptedCall& call) {
        EXPECT_EQ(call.Port(), 0);
        calls.push_back("port page");
    }));
    // The methods must be appended before this point, since the placements below look them up in
    // the class; the lambdas write to `calls` by reference, so one list records the order across
    // node and port.
    TNode* node = tree.MakeRoot(0, 5);
    node->Place(Par(&canvas, 1, 1));
    node->Place(Par(&canvas, 1, 2));
    node->Place(Par(&canvas, 3, 3));
    EXPECT_EQ(calls, (std::vector<std::string>{"node initial", "node page", "port initial", "port page",
                                               "node page", "port page"}));
    // The vector has one entry because the class has one port, and it stands at 3 after passes 1,
    // 2 and 3.
    EXPECT_EQ(node->passCounters, std::vector<int32_t>{3});
}

// A node whose PrePrintNode keeps setting 0x02 is never Done and its port is not walked. 100 such
// placements in a row are tolerated; from the 101st on the result carries Stalled. One placement
// without the request clears the count.
TEST_F(PlaceTest, NeedMoreSkipsTheChildrenAndStallsAfterThe101stTime) {
    TNodeClass* c = tree.AddClass("Greedy", {"Body"});
    // Captured by reference, so clearing it later changes the behaviour of the method already
    // installed in the class.
    bool greedy = true;
    c->codes.Append(PrePrint([&](TScriptedCall& call) {
        call.Result().SetRect(TRect(0, 0, 10, 10));
        if (greedy)
            call.Arg(1).AsFlag().Set(0x02);
    }));
    int finds = 0;
    // The id -1 means that no child was found, so the port ends at once; the counter shows whether
    // the port was walked at all.
    c->Port(0)->codes.Append(FindFirst([&](TScriptedCall& call) {
        ++finds;
        call.Result().SetId(TId(-1));
    }));
    TNode* node = tree.MakeRoot(0, 5);
    for (int i = 1; i <= 100; ++i) {
        const TPlaceRet r = node->Place(Par(&canvas, 1, i));
        ASSERT_FALSE(r.Has(TPlaceRet::Done)) << i;
        ASSERT_FALSE(r.Has(TPlaceRet::Stalled)) << i;
        ASSERT_FALSE(r.Has(TPlaceRet::NeedMore)) << i; // the node's own bits stay inside
    }
    EXPECT_EQ(finds, 0);
    EXPECT_EQ(node->passCounters, std::vector<int32_t>{100}); // pass counters still move
    EXPECT_TRUE(node->Place(Par(&canvas, 1, 101)).Has(TPlaceRet::Stalled));
    EXPECT_TRUE(node->Place(Par(&canvas, 1, 102)).Has(TPlaceRet::Stalled));
    // The counter goes on rising past the limit: passes 1 to 102 each added one.
    EXPECT_EQ(node->stalledCounter, 102);
    greedy = false;
    const TPlaceRet calm = node->Place(Par(&canvas, 1, 103));
    // Comparing the whole flag word also proves that Stalled, NeedMore and Changed are clear, not
    // just that Done is set.
    EXPECT_EQ(calm.flags, TPlaceRet::Done);
    EXPECT_EQ(node->stalledCounter, 0);
    EXPECT_EQ(finds, 1);
}

// The rectangle from CalcRect, (100,200)-(300,400), gives the child a Size of 300-100 by 400-200,
// so 200 x 200, and an origin of (100,200). The child answers in its own space with (0,0)-(50,20),
// which the parent shifts by that origin to (100,200)-(150,220).
TEST_F(PlaceTest, ChildSizeOriginAndRegionEntryFollowCalcRect) {
    TNodeClass* parent = tree.AddClass("Page", {"Header", "Body"});
    TNodeClass* line = tree.AddClass("Line");
    WalkChildren(parent->Port(1), {TRect(100, 200, 300, 400)});
    TVector seenSize;
    TVector seenOrigin;
    line->codes.Append(PrePrint([&](TScriptedCall& call) {
        seenSize = call.Arg(0).AsPoint();
        seenOrigin = call.Canvas()->GetState()->origin;
        call.Result().SetRect(TRect(0, 0, 50, 20));
        call.Arg(1).AsFlag().Set(0x01 | 0x08); // Done and Changed of PrePrintNode do not count
    }));
    TNode* root = tree.MakeRoot(0, 17);
    // The arguments after the parent are the port, the class index and the unique id: port 1 is
    // Body, class 1 is Line. The region entry below names the same port 1, and its OBJID 0 is the
    // child's index within the port, not its unique id 18.
    tree.AddChild(root, 1, 1, 18);
    const TPlaceRet r = root->Place(Par(&canvas, 1, 1));
    EXPECT_EQ(seenSize, TVector(200, 200));
    EXPECT_EQ(seenOrigin, TVector(100, 200));
    EXPECT_EQ(canvas.GetState()->origin, TVector(0, 0)); // popped again
    EXPECT_EQ(Printed(root->region), "REGION:\n  (0) PORT:ID:1 RECT:{(100,200),(150,220)} OBJID:ID:0\n\n");
    EXPECT_EQ(r.Rect, TRect(100, 200, 150, 220));
    EXPECT_TRUE(r.Has(TPlaceRet::Done));
}

// The coordinates sit near the 32-bit limits so that plain int32_t arithmetic would overflow,
// which is undefined behaviour in C++ for signed values.
TEST_F(PlaceTest, ChildOffsetsSaturateInsteadOfWrapping) {
    TNodeClass* parent = tree.AddClass("Page", {"Body"});
    TNodeClass* line = tree.AddClass("Line");
    WalkChildren(parent->Port(0), {TRect(-2147483000, 2147483000, 2147483000, 2147483600)});
    TVector seenSize;
    line->codes.Append(PrePrint([&](TScriptedCall& call) {
        seenSize = call.Arg(0).AsPoint();
        call.Result().SetRect(TRect(0, 0, 1000, 1000));
    }));
    TNode* root = tree.MakeRoot(0, 1);
    tree.AddChild(root, 0, 1, 2);
    const TPlaceRet r = root->Place(Par(&canvas, 1, 1));
    // The width would be 2147483000 + 2147483000 = 4294966000, which is cut to 2147483647. The
    // height, 2147483600 - 2147483000 = 600, fits and stays exact.
    EXPECT_EQ(seenSize, TVector(2147483647, 600));
    // Shifting the child's 1000 x 1000 by the origin gives a right edge of -2147482000, which
    // fits, and a bottom edge of 2147484000, which is cut to 2147483647.
    EXPECT_EQ(r.Rect, TRect(-2147483000, 2147483000, -2147482000, 2147483647));
}

// Whether a port is Done follows from bit 0x02 of WhyIsBad, which the port's own methods may set,
// and not directly from its children: in the first pass child 0 is not Done and the port is Done
// all the same.
TEST_F(PlaceTest, WhyIsBadBitsDecideWhetherThePortIsDone) {
    TNodeClass* parent = tree.AddClass("Page", {"Body"});
    TNodeClass* line = tree.AddClass("Line");
    bool notFinished = false;
    std::vector<uint32_t> seen; // WhyIsBad as FindNext receives it
    TPort* body = parent->Port(0);
    body->codes.Append(FindFirst([&](TScriptedCall& call) {
        call.Arg(0).AsFlag().Set(0x10); // the port's own bit survives between the calls
        if (notFinished)
            call.Arg(0).AsFlag().Set(0x02);
        call.Result().SetId(TId(0));
    }));
    body->codes.Append(FindNext([&](TScriptedCall& call) {
        seen.push_back(call.Arg(1).AsFlag().bits);
        const int32_t prev = call.Arg(0).AsId().index;
        call.Result().SetId(TId(prev + 1 < 2 ? prev + 1 : -2)); // -2 ends like -1
    }));
    body->codes.Append(CalcRect([](TScriptedCall& call) { call.Result().SetRect(TRect(0, 0, 10, 10)); }));
    int placed = 0;
    line->codes.Append(PrePrint([&](TScriptedCall& call) {
        call.Result().SetRect(TRect(0, 0, 5, 5));
        if (placed++ == 0)
            call.Arg(1).AsFlag().Set(0x02); // the first child asks for more: not Done
    }));
    TNode* root = tree.MakeRoot(0, 1);
    tree.AddChild(root, 0, 1, 2);
    tree.AddChild(root, 0, 1, 3);
    EXPECT_TRUE(root->PlacePort(Par(&canvas, 1, 1), 0, false).Has(TPlaceRet::Done));
    // FindNext runs after each child. After child 0, which asked for more, it sees just the port's
    // own 0x10; after child 1, which did not, 0x04 has been added. This check must come before the
    // next placement, because `seen` keeps growing.
    EXPECT_EQ(seen, (std::vector<uint32_t>{0x10, 0x14}));
    // From here on no child asks for more, since `placed` is past 0, so the 0x02 set by FindFirst
    // is what keeps the port, and through it the whole node, from being Done.
    notFinished = true;
    EXPECT_FALSE(root->PlacePort(Par(&canvas, 1, 2), 0, false).Has(TPlaceRet::Done));
    EXPECT_FALSE(root->Place(Par(&canvas, 1, 3)).Has(TPlaceRet::Done));
}

TEST_F(PlaceTest, UndefinedCalcRectEndsThePortWithoutPlacingTheChild) {
    TNodeClass* parent = tree.AddClass("Page", {"Body", "Foot"});
    TNodeClass* line = tree.AddClass("Line");
    int nexts = 0;
    TPort* body = parent->Port(0);
    body->codes.Append(FindFirst([](TScriptedCall& call) { call.Result().SetId(TId(0)); }));
    body->codes.Append(FindNext([&](TScriptedCall& call) {
        ++nexts;
        call.Result().SetId(TId(-1));
    }));
    // One undefined coordinate is enough to make the rectangle undefined, even though the other
    // three are good.
    body->codes.Append(
        CalcRect([](TScriptedCall& call) { call.Result().SetRect(TRect(0, 0, BadValue, 10)); }));
    int pre = 0;
    line->codes.Append(PrePrint([&](TScriptedCall& call) {
        ++pre;
        call.Result().SetRect(TRect(0, 0, 5, 5));
    }));
    TNode* root = tree.MakeRoot(0, 1);
    tree.AddChild(root, 0, 1, 2);
    const TPlaceRet r = root->Place(Par(&canvas, 1, 1));
    // The walk stops right after CalcRect: the child's PrePrintNode is not called, FindNext is not
    // asked for another child, and the node is left not Done.
    EXPECT_EQ(pre, 0);
    EXPECT_EQ(nexts, 0);
    EXPECT_FALSE(r.Has(TPlaceRet::Done));
    // A port without any method finds nothing and is Done; a port without CalcRect places nothing.
    EXPECT_TRUE(root->PlacePort(Par(&canvas, 1, 2), 1, false).Has(TPlaceRet::Done));
}

// With three children the valid ids are 0 to 2, so 5 is refused with an exception instead of being
// taken as the end of the walk, which negative ids stand for. The text names the port as unique id
// of the node, slash, port name.
TEST_F(PlaceTest, IdBeyondTheChildrenIsAPlacementError) {
    TNodeClass* parent = tree.AddClass("Page", {"Body"});
    tree.AddClass("Line");
    parent->Port(0)->codes.Append(FindFirst([](TScriptedCall& call) { call.Result().SetId(TId(5)); }));
    TNode* root = tree.MakeRoot(0, 17);
    for (int i = 0; i < 3; ++i)
        tree.AddChild(root, 0, 1, 20 + i);
    std::string text;
    EXPECT_TRUE(Threw([&] { root->Place(Par(&canvas, 1, 1)); }, &text));
    EXPECT_EQ(text, "Error placing nodes: Port 17/Body returns ID:5 while this port has only 3 items\n");
}

// FindNext names child 0 again each time. A repeated id is not an error in itself, so a limit on
// the number of placements ends the loop. It counts placements and not different children: this
// port has just one.
TEST_F(PlaceTest, FindNextThatNeverEndsIsCut) {
    TNodeClass* parent = tree.AddClass("Page", {"Body"});
    tree.AddClass("Line");
    TPort* body = parent->Port(0);
    body->codes.Append(FindFirst([](TScriptedCall& call) { call.Result().SetId(TId(0)); }));
    body->codes.Append(FindNext([](TScriptedCall& call) { call.Result().SetId(TId(0)); }));
    body->codes.Append(CalcRect([](TScriptedCall& call) { call.Result().SetRect(TRect(0, 0, 10, 10)); }));
    TNode* root = tree.MakeRoot(0, 17);
    tree.AddChild(root, 0, 1, 18);
    std::string text;
    EXPECT_TRUE(Threw([&] { root->Place(Par(&canvas, 1, 1)); }, &text));
    EXPECT_EQ(text, "Error placing nodes: Port 17/Body placed more than 1040 children in one placement\n");
}

// Changed depends on the union of a port's rectangles, not on the single entries. Moves and
// reorderings that leave the union alone therefore go unreported, and a new outer edge is reported
// once, in the pass where it appears.
TEST_F(PlaceTest, ChangeDetectionComparesPortUnions) {
    TNodeClass* parent = tree.AddClass("Page", {"Body"});
    TNodeClass* line = tree.AddClass("Line");
    std::vector<TRect> rects = {TRect(0, 0, 100, 10), TRect(0, 10, 100, 20), TRect(0, 20, 100, 30)};
    std::vector<int32_t> order = {0, 1, 2};
    TPort* body = parent->Port(0);
    // Both lambdas hold a copy of this pointer and so share one position in the walk. FindFirst
    // sets it back to 0, which lets every pass start over; `order` and `rects` are captured by
    // reference, so edits between passes take effect.
    auto step = std::make_shared<size_t>(0);
    body->codes.Append(FindFirst([&, step](TScriptedCall& call) {
        *step = 0;
        call.Result().SetId(TId(order[0]));
    }));
    body->codes.Append(FindNext([&, step](TScriptedCall& call) {
        ++*step;
        // FindNext ignores the previous id and goes by position: with three entries, positions 1
        // and 2 give ids and position 3 gives -1, the end.
        call.Result().SetId(TId(*step < order.size() ? order[*step] : -1));
    }));
    body->codes.Append(CalcRect([&](TScriptedCall& call) {
        // The rectangle is looked up by child id and not by position in the walk, so changing
        // `order` alone moves no child.
        call.Result().SetRect(rects[static_cast<size_t>(call.Arg(0).AsId().index)]);
    }));
    // Each child always occupies the same 100 x 10 of its own space: only its position moves.
    line->codes.Append(PrePrint([](TScriptedCall& call) { call.Result().SetRect(TRect(0, 0, 100, 10)); }));
    TNode* root = tree.MakeRoot(0, 1);
    for (int32_t i = 0; i < 3; ++i)
        tree.AddChild(root, 0, 1, 2 + i);
    ASSERT_TRUE(root->Place(Par(&canvas, 1, 1)).Has(TPlaceRet::Changed)); // starts its page
    // Passes 2 to 6 all belong to the page begun at pass 1, so the start of a page can no longer
    // set Changed and the rectangles alone decide.
    EXPECT_FALSE(root->Place(Par(&canvas, 1, 2)).Has(TPlaceRet::Changed));
    order = {2, 0, 1}; // same rectangles, other order of entries
    EXPECT_FALSE(root->Place(Par(&canvas, 1, 3)).Has(TPlaceRet::Changed));
    rects[1] = TRect(0, 15, 100, 25); // inside the union (0,0)-(100,30)
    EXPECT_FALSE(root->Place(Par(&canvas, 1, 4)).Has(TPlaceRet::Changed));
    // The bottom edge of the union goes from 30 to 50. Pass 6 repeats the same rectangles and
    // compares equal to pass 5, so the flag drops again.
    rects[2] = TRect(0, 40, 100, 50); // the union grows
    EXPECT_TRUE(root->Place(Par(&canvas, 1, 5)).Has(TPlaceRet::Changed));
    EXPECT_FALSE(root->Place(Par(&canvas, 1, 6)).Has(TPlaceRet::Changed));
}

// Place passes its print methods a Point and a Flag and expects a Rect back. A method declared
// otherwise is refused with an exception that leaves Place unaltered.
TEST_F(PlaceTest, CallFrameChecksReachTheCaller) {
    struct Case {
        const char* what;
        TScriptedCode* method;
        const char* error;
    };
    // Each case breaks one check: the number of parameters, the result type, or the type of a
    // parameter. The third uses PostPrintNode in a class without PrePrintNode, so placement gets
    // past the first print call and fails at the second. The bodies are null because the checks
    // fail before a body would run.
    const Case cases[] = {
        {"third parameter",
         new TScriptedCode(
             "PrePrintNode", BasicType::Rect,
             {{"Size", BasicType::Point}, {"flags", BasicType::Flag}, {"x", BasicType::Numeric}}, nullptr),
         "Too many parameters: method PrePrintNode requires 3 parameters and only 2 were passed!"},
        {"Numeric result",
         new TScriptedCode("PrePrintNode", BasicType::Numeric,
                           {{"Size", BasicType::Point}, {"flags", BasicType::Flag}}, nullptr),
         "Parameter type error: method PrePrintNode return value has type Numeric but C++ required a Rect"},
        {"Numeric Size",
         new TScriptedCode("PostPrintNode", BasicType::Rect,
                           {{"Size", BasicType::Numeric}, {"flags", BasicType::Flag}}, nullptr),
         "Parameter type error: method PostPrintNode parameter Size (#0) has type Numeric but received a "
         "Point"},
    };
    // Each round adds one class, so n is the index of the class just added: 0, 1, 2. MakeRoot must
    // be called exactly once per round to keep the two in step.
    int32_t n = 0;
    for (const Case& c : cases) {
        TNodeClass* cls = tree.AddClass(c.what);
        cls->codes.Append(c.method);
        TNode* node = tree.MakeRoot(n++, 1);
        std::string text;
        EXPECT_TRUE(Threw([&] { node->Place(Par(&canvas, 1, 1)); }, &text)) << c.what;
        EXPECT_EQ(text, c.error) << c.what;
        // A failed call leaves nothing behind on the node's value stack, so whatever was pushed
        // for it has been taken off again.
        EXPECT_EQ(node->stack.Count(), 0) << c.what;
    }
}

// A page with one line: the whole trace of one placement.
TEST_F(PlaceTest, TraceOfOnePlacement) {
    TNodeClass* page = tree.AddClass("Page", {"Body"});
    TNodeClass* line = tree.AddClass("Line");
    // The child's slot of 500 x 100 at (0,100) explains the numbers in the trace: the child's Size
    // is (500,100), and its (0,0)-(300,100) becomes (0,100)-(300,200) in the page's result.
    WalkChildren(page->Port(0), {TRect(0, 100, 500, 200)});
    line->codes.Append(PrePrint([](TScriptedCall& call) { call.Result().SetRect(TRect(0, 0, 300, 100)); }));
    TNode* root = tree.MakeRoot(0, 7);
    tree.AddChild(root, 0, 1, 8);
    std::string trace;
    {
        // The capture lives in its own block so that it covers this one placement; the text is
        // copied out before the capture is destroyed.
        TPlaceTraceCapture log;
        root->Place(Par(&canvas, 1, 1, TVector(1000, 2000)));
        trace = log.Text();
    }
    // The print-method call numbers are process-wide: read the first one from the trace.
    const size_t hash = trace.find("(#");
    ASSERT_NE(hash, std::string::npos);
    // Adding 2 skips the "(#", and stol stops at the closing bracket, so "(#57)" would give 57.
    const long n0 = std::stol(trace.substr(hash + 2));
    // Numbers are counted from the first call: 0 is the page's PrePrintNode, 1 and 2 are the
    // line's PrePrintNode and PostPrintNode, and 3 is the page's PostPrintNode. Calls of undefined
    // methods use up a number too.
    auto call = [&](long k) { return "(#" + std::to_string(n0 + k) + ")"; };
    const std::string par =
        "PLACEPAR Size:(1000,2000) FirstPassEver:1 FirstPassOfPage:1 CurrPass:1 IsPrinting:0";
    // The child inherits the pass numbers and the printing flag; just the Size is replaced by that
    // of its slot.
    const std::string kidPar =
        "PLACEPAR Size:(500,100) FirstPassEver:1 FirstPassOfPage:1 CurrPass:1 IsPrinting:0";
    const std::string bad = "{(*BAD*,*BAD*),(*BAD*,*BAD*)}";
    // The child's block is indented two more spaces and sits between CalcRect and FindNext of the
    // page's port. A change travels upwards: the line's region was empty and now has an entry, so
    // object 8 is changed, then port 0, then object 7. The node's own rectangle is entered with an
    // undefined port and object id.
    const std::string expected =
        "Placing Page UniqId:7 Par:" + par +
        "\n"
        "  CALL: Node::StoreInitialState() UNDEFINED\n"
        "  CALL: Node::StorePageState() UNDEFINED\n"
        "  Node set changed because of FirstPassOfPage\n"
        "  Obj UniqId:7 New pass - IsChanged:0\n"
        "  Region: REGION:\n"
        "   (empty)\n"
        "  Region1: REGION:\n"
        "   (empty)\n"
        "  " +
        call(0) + " CALL: PrePrintNode(Par:" + par + " ObjId:7) UNDEFINED -> " + call(0) +
        " CALL RETURNED: PrePrintNode(Par:" + par + " ObjId:7 Flag:FLG:0) -> PLACERET Rect:" + bad +
        " Changed:0 Done:0 NeedMore:0 Stalled=0 Occup=" + bad +
        "\n"
        "  Executed PrePrintNode - LocalRet=PLACERET Rect:" +
        bad + " Changed:0 Done:0 NeedMore:0 Stalled=0 MyPar=" + par +
        " StalledCounter=0\n"
        "  Port:0 (Body)\n"
        "  CALL: StoreInitialState() UNDEFINED\n"
        "  CALL: StorePageState() UNDEFINED\n"
        "  Port ID:0 set changed because of FirstPassOfPage\n"
        "  CALL: FindFirst(WhyIsBad:FLG:0) -> ID:0 FLG:0\n"
        "  Port 7/ID:0 working on id ID:0\n"
        "  CALL: CalcRect(Element:ID:0, Par:" +
        par +
        " ObjId:7) -> {(0,100),(500,200)}\n"
        "  --->CalcRect for ID:0: {(0,100),(500,200)}\n"
        "  Placing Line UniqId:8 Par:" +
        kidPar +
        "\n"
        "    CALL: Node::StoreInitialState() UNDEFINED\n"
        "    CALL: Node::StorePageState() UNDEFINED\n"
        "    Node set changed because of FirstPassOfPage\n"
        "    Obj UniqId:8 New pass - IsChanged:0\n"
        "    Region: REGION:\n"
        "     (empty)\n"
        "    Region1: REGION:\n"
        "     (empty)\n"
        "    " +
        call(1) + " CALL: PrePrintNode(Par:" + kidPar + " ObjId:8) Occup=" + bad +
        "\n"
        "    " +
        call(1) + " CALL RETURNED: PrePrintNode(Par:" + kidPar +
        " ObjId:8 Flag:FLG:0) -> PLACERET Rect:{(0,0),(300,100)} Changed:0 Done:0 NeedMore:0 Stalled=0"
        " Occup=" +
        bad +
        "\n"
        "    Executed PrePrintNode - LocalRet=PLACERET Rect:{(0,0),(300,100)} Changed:0 Done:0 NeedMore:0"
        " Stalled=0 MyPar=" +
        kidPar +
        " StalledCounter=0\n"
        "    " +
        call(2) + " CALL: PostPrintNode(Par:" + kidPar + " ObjId:8) UNDEFINED -> " + call(2) +
        " CALL RETURNED: PostPrintNode(Par:" + kidPar + " ObjId:8 Flag:FLG:0) -> PLACERET Rect:" + bad +
        " Changed:0 Done:0 NeedMore:0 Stalled=0 Occup=" + bad +
        "\n"
        "    Region: REGION:\n"
        "      (0) PORT:ID:BAD RECT:{(0,0),(300,100)} OBJID:ID:BAD\n"
        "    \n"
        "    Region2: REGION:\n"
        "      (0) PORT:ID:BAD RECT:{(0,0),(300,100)} OBJID:ID:BAD\n"
        "    \n"
        "    Object 8 set changed because regions changed\n"
        "  Done Placing UniqId:8 Ret:PLACERET Rect:{(0,0),(300,100)} Changed:1 Done:1 NeedMore:0 Stalled=0\n"
        "  Port ID:0 set changed because Child [ID:0] changed\n"
        "  CALL: FindNext(Prev:ID:0, WhyIsBad:FLG:100) -> ID:BAD FLG:100\n"
        "  Port 7/ID:0 returns PLACERET Rect:" +
        bad +
        " Changed:1 Done:1 NeedMore:0 Stalled=0\n"
        "  Object 7 set changed because Port [0] changed\n"
        "  " +
        call(3) + " CALL: PostPrintNode(Par:" + par + " ObjId:7) UNDEFINED -> " + call(3) +
        " CALL RETURNED: PostPrintNode(Par:" + par + " ObjId:7 Flag:FLG:0) -> PLACERET Rect:" + bad +
        " Changed:0 Done:0 NeedMore:0 Stalled=0 Occup=" + bad +
        "\n"
        "Done Placing UniqId:7 Ret:PLACERET Rect:{(0,100),(300,200)} Changed:1 Done:1 NeedMore:0 Stalled=0\n";
    EXPECT_EQ(trace, expected);
}

TEST_F(PlaceTest, ExceptionWithTraceDumpsTheStackAndRestoresTheStream) {
    TNodeClass* page = tree.AddClass("Page", {"Body"});
    tree.AddClass("Line");
    // The port has one child, so id 1 is just past the end and makes the placement throw.
    page->Port(0)->codes.Append(FindFirst([](TScriptedCall& call) { call.Result().SetId(TId(1)); }));
    TNode* root = tree.MakeRoot(0, 9);
    tree.AddChild(root, 0, 1, 10);
    TPlaceTraceCapture log;
    // Taken after the capture is set up, so this is the capture's own stream, which Place has to
    // put back even when it leaves by an exception.
    std::ostream* const before = PlaceLog;
    EXPECT_TRUE(Threw([&] { root->Place(Par(&canvas, 1, 1)); }));
    EXPECT_EQ(PlaceLog, before);
    const std::string text = log.Text();
    // The trace holds the bare message, indented as part of the node's block, without the "Error
    // placing nodes: " that the thrown text begins with.
    EXPECT_NE(text.find("  Exception! Port 9/Body returns ID:1 while this port has only 1 items\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n  STACK OF OBJECT UniqId:9\n  VALUE TABLE\n   (empty)\n"), std::string::npos)
        << text;
    // The closing line belongs to a completed placement, so its absence shows that the exception
    // cut the node's block short.
    EXPECT_EQ(text.find("Done Placing"), std::string::npos);
}

// A trace switched off by the debug menu while report code runs (a progress dialog polls the menu from
// inside QDL code) takes effect after the placement, never under its indenting layer.
TEST_F(PlaceTest, ATraceSwitchDuringPlacementWaitsForItsEnd) {
    // Static storage lets the inner callback, which captures nothing, write to it.
    static std::ostream* sSwitchedOff = nullptr;
    TNodeClass* page = tree.AddClass("Page", {"Body"});
    TNodeClass* line = tree.AddClass("Line");
    WalkChildren(page->Port(0), {TRect(0, 0, 10, 10)});
    line->codes.Append(PrePrint([](TScriptedCall& call) {
        // This runs inside the child's print method, two placements deep. The callback is held
        // back until the outermost Place is over; run at once, it would see an inner indenting
        // stream and the rest of the trace would be lost.
        RunWhenIdle([] {
            sSwitchedOff = PlaceLog;
            PlaceLog = nullptr;
        });
        call.Result().SetRect(TRect(0, 0, 5, 5));
    }));
    TNode* root = tree.MakeRoot(0, 7);
    tree.AddChild(root, 0, 1, 8);
    TPlaceTraceCapture log;
    std::ostream* const before = PlaceLog;
    root->Place(Par(&canvas, 1, 1));
    EXPECT_EQ(sSwitchedOff, before); // the switch saw the stream the layout found, not a layer
    EXPECT_EQ(PlaceLog, nullptr);
    EXPECT_NE(log.Text().find("Done Placing UniqId:7"), std::string::npos); // the trace ran to its end
    // The callback has left PlaceLog null, so the capture's stream is put back before the capture
    // itself is destroyed at the end of the test.
    PlaceLog = before;
}
