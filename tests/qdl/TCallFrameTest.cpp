// Calls between the engine and QDL code: TCallFrame with its check table, the user-call instruction and
// the calling convention, system methods through TSysCallArgs, and the clean-up after failures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "QdlProgram.h"
#include "qdl/QdlInstructions.h"
#include "qdl/TCallFrame.h"
#include "qdl/TEnvironment.h"
#include "qdl/TExQdl.h"
#include "qdl/TSysCallArgs.h"
#include "qdl/TSystemCode.h"
#include "qdl/TVarBase.h"
#include "tests/support/ThrownText.h"

using qdlprog::QdlProgram;
using qdlprog::TextOf;

namespace {

class CallTest : public ::testing::Test {
protected:
    void SetUp() override {
        prog.ClassVariable("total", TValue(0.0)); // a class variable at the bottom of the node's stack
        // Area(a, b) -> Numeric, one local x: x := a * b; RETURN.VALUE := x + 1.
        area = prog.Method("Area")
                   .Returns(BasicType::Numeric)
                   .Param("a", BasicType::Numeric)
                   .Param("b", BasicType::Numeric)
                   .Local("x", BasicType::Numeric)
                   .PushLocal("x")
                   .PushLocal("a")
                   .PushLocal("b")
                   .Op<TINumMul>()
                   .Op<TINumAssign>()
                   .PushLocal("RETURN.VALUE")
                   .PushLocal("x")
                   .Imm(1)
                   .Op<TINumAdd>()
                   .Op<TINumAssign>()
                   .Return()
                   .Done();
        base = prog.Stack().Count();
    }

    QdlProgram prog;
    TCode* area = nullptr;
    int32_t base = 0;
};

TEST_F(CallTest, FrameCallsTheMethodAndLeavesTheStackAsItWas) {
    ASSERT_EQ(area->locals.firstIndex, -4); // return -4, a -3, b -2, NPARM -1, x 0
    ASSERT_EQ(area->locals.slotCount, 1);
    {
        TCallFrame frame(area, &prog.Node());
        EXPECT_EQ(prog.Stack().Count(), base + 1); // the result slot
        frame.AddArgCopy(TValue(3.0));
        frame.AddArgCopy(TValue(4.0));
        frame.Run();
        EXPECT_EQ(prog.Stack().Count(), base + 4); // slot, two arguments, count
        EXPECT_EQ(frame.Result(BasicType::Numeric).AsNumeric(), 13);
        frame.End();
        EXPECT_EQ(prog.Stack().Count(), base);
        EXPECT_EQ(frame.ResultSlot(), nullptr);
        EXPECT_EQ(frame.ArgumentCount(), 0);
    }
    EXPECT_EQ(prog.Stack().Count(), base);
}

TEST_F(CallTest, UserCallFollowsTheCallingConvention) {
    // Caller -> Numeric: RETURN.VALUE := Area(3, 4) through CALL [USER] (vtable entry 0, two arguments).
    TCode* caller = prog.Method("Caller")
                        .Returns(BasicType::Numeric)
                        .PushLocal("RETURN.VALUE")
                        .Imm(0.0) // result slot
                        .Imm(3)
                        .Imm(4)
                        .UserCall(0, 2)
                        .Op<TINumAssign>()
                        .Return()
                        .Done();
    TCallFrame frame(caller, &prog.Node());
    frame.Run();
    EXPECT_EQ(frame.Result(BasicType::Numeric).AsNumeric(), 13);
    frame.End();
    EXPECT_EQ(prog.Stack().Count(), base);
}

TEST_F(CallTest, AfterACallExactlyTheArgumentsAndTheCountArePopped) {
    // A method without result and three arguments; the caller checks the depth around the call with
    // a depth probe (the count pushed right after the call).
    TCode* three = prog.Method("Three")
                       .Param("a", BasicType::Numeric)
                       .Param("b", BasicType::String)
                       .Param("c", BasicType::Point)
                       // The callee rewrites its argument count: the caller must not follow it.
                       .PushLocal("NPARM.VALUE")
                       .Imm(100)
                       .Op<TINumAssign>()
                       .Return()
                       .Done();
    (void)three;
    std::vector<int32_t> depths;
    struct Probe : TInstruction {
        std::vector<int32_t>* depths;
        void Execute(TEnvironment& env) override { depths->push_back(env.Stack().Count()); }
    };
    auto* before = new Probe();
    before->depths = &depths;
    auto* after = new Probe();
    after->depths = &depths;
    TCode* caller = prog.Method("Caller")
                        .Emit(before)
                        .Imm(1)
                        .Imm("s")
                        .Imm(TValue(TVector(1, 2)))
                        .UserCall(1, 3)
                        .Emit(after)
                        .Return()
                        .Done();
    TCallFrame frame(caller, &prog.Node());
    frame.Run();
    ASSERT_EQ(depths.size(), 2u);
    EXPECT_EQ(depths[0], depths[1]);
}

TEST_F(CallTest, ArgumentCountIsCheckedBetweenQdlMethods) {
    // One argument for a method with two parameters.
    TCode* caller = prog.Method("Caller").Imm(0.0).Imm(3).UserCall(0, 1).Return().Done();
    TCallFrame frame(caller, &prog.Node());
    EXPECT_EQ(TextOf([&] { frame.Run(); }),
              "Too many parameters: method Area requires 2 parameters and only 1 was passed!");
    frame.End();
    EXPECT_EQ(prog.Stack().Count(), base);
}

TEST_F(CallTest, CallerMustHaveTheArgumentsOnItsOwnFrame) {
    // Claims two arguments but pushed only two entries: the pops after the call would reach the engine's
    // entries below the frame. The call's count says two arguments were passed, so what is missing is
    // the result slot below them.
    TCode* caller = prog.Method("Caller").Imm(0.0).Imm(3).UserCall(0, 2).Return().Done();
    TCallFrame frame(caller, &prog.Node());
    EXPECT_EQ(TextOf([&] { frame.Run(); }), "Error on the return value: method Area returns a value but its "
                                            "call has no result slot below its 2 arguments!");
    frame.End();
    EXPECT_EQ(prog.Stack().Count(), base);
}

TEST_F(CallTest, ByReferenceArgumentIsWrittenThrough) {
    TCode* set = prog.Method("Set")
                     .Param("flag", BasicType::Numeric, PassingMode::ByReference)
                     .PushLocal("flag")
                     .Imm(7)
                     .Op<TINumAssign>()
                     .Return()
                     .Done();
    TValue mine(1.0);
    TCallFrame frame(set, &prog.Node());
    frame.AddArg(new TValueHandle(&mine, false));
    frame.Run();
    frame.End();
    EXPECT_EQ(mine.AsNumeric(), 7);
    EXPECT_EQ(prog.Stack().Count(), base);
}

// The check table: each row does something wrong and names the exact text; the stack is always back at
// its depth once the frame has ended.
TEST_F(CallTest, CheckTable) {
    TCode* anyParam = prog.Method("Any").Param("v", BasicType::AnyType).Return().Done();
    TCode* pointParam = prog.Method("Move").Param("p", BasicType::Point).Return().Done();
    TCode* nothing = prog.Method("Nothing").Return().Done();
    TCode* rect = prog.Method("Box")
                      .Returns(BasicType::Rect)
                      .PushLocal("RETURN.VALUE")
                      .Imm(TValue(TRect(TVector(0, 0), TVector(10, 20))))
                      .Op<TIGenericAssign>()
                      .Return()
                      .Done();
    TCode* noReturn = prog.Method("Bare").Return().Done();
    // A method table without a TVarReturn (not how compiled methods are stored, but possible in a file).
    static_cast<TVarTable&>(noReturn->locals).Clear();
    noReturn->locals.Append(new TVarNOfParm());
    noReturn->locals.firstIndex = -1;
    noReturn->locals.AssignIndexes();

    TNode* node = &prog.Node();
    const struct Row {
        const char* what;
        std::function<void()> act;
        const char* text;
    } rows[] = {
        {"too few",
         [&] {
             TCallFrame f(area, node);
             f.AddArgCopy(TValue(1.0));
             f.Run();
         },
         "Too many parameters: method Area requires 2 parameters and only 1 was passed!"},
        {"none",
         [&] {
             TCallFrame f(area, node);
             f.Run();
         },
         "Too many parameters: method Area requires 2 parameters and only 0 were passed!"},
        {"too many",
         [&] {
             TCallFrame f(area, node);
             f.AddArgCopy(TValue(1.0));
             f.AddArgCopy(TValue(2.0));
             EXPECT_EQ(prog.Stack().Count(), base + 3);
             try {
                 f.AddArgCopy(TValue(3.0));
             } catch (...) {
                 EXPECT_EQ(prog.Stack().Count(), base + 3); // the third was not pushed
                 throw;
             }
         },
         "Too many parameters: method Area has only 2 parameters!"},
        {"wrong kind",
         [&] {
             TCallFrame f(pointParam, node);
             f.AddArgCopy(TValue(1.0));
         },
         "Parameter type error: method Move parameter p (#0) has type Point but received a Numeric"},
        {"second argument of the wrong kind",
         [&] {
             TCallFrame f(area, node);
             f.AddArgCopy(TValue(1.0));
             f.AddArgCopy(TValue("2"));
         },
         "Parameter type error: method Area parameter b (#1) has type Numeric but received a String"},
        {"any kind accepts no argument",
         [&] {
             TCallFrame f(anyParam, node);
             f.AddArgCopy(TValue(1.0));
         },
         "Parameter type error: method Any parameter v (#0) has type AnyType but received a Numeric"},
        {"an undefined handle is NoType",
         [&] {
             TCallFrame f(pointParam, node);
             f.AddArg(new TValueHandle());
         },
         "Parameter type error: method Move parameter p (#0) has type Point but received a NoType"},
        {"wrong result kind",
         [&] {
             TCallFrame f(rect, node);
             f.Run();
             EXPECT_EQ(f.ResultRect().p2.y, 20);
             f.ResultId();
         },
         "Parameter type error: method Box return value has type Rect but C++ required a IndexId"},
        {"no result of a method returning nothing",
         [&] {
             TCallFrame f(nothing, node);
             f.Run();
             f.Result(BasicType::Rect);
         },
         "Parameter type error: method Nothing return value has type NoType but C++ required a Rect"},
        {"no result slot",
         [&] {
             TCallFrame f(noReturn, node);
             EXPECT_EQ(f.ResultSlot(), nullptr);
             f.Run();
             f.Result(BasicType::Rect);
         },
         "Error on the return value: method Bare has no return value, not one of type Rect!"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(TextOf(r.act), r.text);
        EXPECT_EQ(prog.Stack().Count(), base);
    }
}

TEST(CallErrors, PrintedForms) {
    EXPECT_STREQ(TExSysCallError("!").Text().c_str(), "Generic error calling system method!");
    EXPECT_STREQ(TExSysCallMissingPar("parameter #2").Text().c_str(),
                 "Missing required parameter: parameter #2");
    EXPECT_STREQ(TExQdlCallError(" x").Text().c_str(), "Generic error calling QDL method x");
    EXPECT_STREQ(TExQdlCallTooManyPar("m").Text().c_str(), "Too many parameters: m");
    EXPECT_STREQ(TExQdlCallWrongType("m").Text().c_str(), "Parameter type error: m");
    EXPECT_STREQ(TExQdlCallReturnErr("m").Text().c_str(), "Error on the return value: m");
}

// An exception inside the callee, two calls deep: every frame is cut back, the stack is clean, and a
// dump shows only the node's own entry.
TEST_F(CallTest, ExceptionInsideTheCalleeLeavesTheStackClean) {
    TCode* bad = prog.Method("Bad") // vtable 1
                     .Returns(BasicType::Numeric)
                     .Local("s", BasicType::String)
                     .PushLocal("s")
                     .PushLocal("s")
                     .Imm(1)
                     .Op<TINumAdd>() // s + 1: BAD TYPE
                     .Return()
                     .Done();
    (void)bad;
    TCode* middle = prog.Method("Middle") // vtable 2
                        .Local("keep", BasicType::String)
                        .PushLocal("keep") // a reference to its own local stays above it
                        .Imm(0.0)
                        .UserCall(1, 0)
                        .Return()
                        .Done();
    std::string text;
    {
        TCallFrame frame(middle, &prog.Node());
        Threw([&] { frame.Run(); }, &text);
        EXPECT_EQ(prog.Stack().Count(), base + 2); // only the frame's own slot and count before End
    }
    EXPECT_EQ(text, "BAD TYPE: Numeric Expected String Found.");
    EXPECT_EQ(prog.Stack().Count(), base);
    std::ostringstream dump;
    prog.Stack().Dump(dump);
    EXPECT_EQ(dump.str(), "VALUE TABLE\n  (0) <OWNED:0>\n  \n");
}

TEST_F(CallTest, RecursionDepthIsBounded) {
    // Forever() calls itself.
    TCode* forever = prog.Method("Forever").UserCall(1, 0).Return().Done();
    TCallFrame frame(forever, &prog.Node());
    EXPECT_EQ(TextOf([&] { frame.Run(); }), "QDL runtime error: QDL method calls nested too deeply");
    frame.End();
    EXPECT_EQ(prog.Stack().Count(), base);
    EXPECT_EQ(TCode::CallDepth(), 0);
}

// ---- system methods -------------------------------------------------------------------------------------

// Table 7 is not used by the product; the fixture fills it for one test and empties it again.
class SystemCallTest : public CallTest {
protected:
    static constexpr int32_t kTable = 7;
    void SetUp() override {
        CallTest::SetUp();
        ASSERT_EQ(SystemCodeTables[kTable].Count(), 0);
        seen.clear();
        auto* sum = new TSystemCode("Sum", &SumHandler);
        static_cast<TVarReturn*>(sum->locals.At(0))->SetType(BasicType::Numeric);
        index = SystemCodeTables[kTable].Append(sum);
        entry = prog.SystemEntry(kTable, index);
    }
    void TearDown() override { SystemCodeTables[kTable].Clear(); }

    // Sum(a, b): records where it finds things, sets a + b, and asks for a third argument when a is 99.
    static void SumHandler(TEnvironment& env) {
        TSysCallArgs args(env);
        const int32_t count = env.Stack().Count();
        seen.push_back(args.Count());
        seen.push_back(&args.Arg(0) == env.Stack().At(count - 3)->Value());
        seen.push_back(&args.Arg(1) == env.Stack().At(count - 2)->Value());
        if (args.Arg(0).AsNumeric() == 99)
            args.Arg(2);
        args.SetResult(TValue(args.Arg(0).AsNumeric() + args.Arg(1).AsNumeric()));
    }

    static std::vector<int64_t> seen;
    int32_t index = 0;
    int32_t entry = 0;
};
std::vector<int64_t> SystemCallTest::seen;

TEST_F(SystemCallTest, SystemCallReadsArgumentsAndSetsTheResultSlot) {
    TCode* caller = prog.Method("Caller")
                        .Returns(BasicType::Numeric)
                        .PushLocal("RETURN.VALUE")
                        .ImmUndefined() // result slot: SetResult makes it own the result
                        .Imm(2)
                        .Imm(5)
                        .SystemCall(entry, 2)
                        .Op<TINumAssign>()
                        .Return()
                        .Done();
    TCallFrame frame(caller, &prog.Node());
    frame.Run();
    EXPECT_EQ(frame.Result(BasicType::Numeric).AsNumeric(), 7);
    EXPECT_EQ(seen, (std::vector<int64_t>{2, 1, 1}));
    frame.End();
    EXPECT_EQ(prog.Stack().Count(), base);
}

// A call that pushed its argument but no result slot is told so, and one short of arguments names the
// built-in's own parameter count, not the count the call instruction gives.
TEST_F(SystemCallTest, AMissingResultSlotOrArgumentIsNamedForWhatItIs) {
    auto* len = new TSystemCode("Len", &SumHandler);
    static_cast<TVarReturn*>(len->locals.At(0))->SetType(BasicType::Numeric);
    len->locals.Append(new TVarParameter("", BasicType::String, PassingMode::ByValue));
    const int32_t lenEntry = prog.SystemEntry(kTable, SystemCodeTables[kTable].Append(len));
    const struct Row {
        const char* what;
        std::function<void(qdlprog::MethodBuilder&)> body;
        const char* text;
    } rows[] = {
        {"no result slot", [&](qdlprog::MethodBuilder& m) { m.Imm(1).SystemCall(lenEntry, 1); },
         "Error on the return value: method Len returns a value but its call has no result slot below its 1 "
         "argument!"},
        {"nothing pushed", [&](qdlprog::MethodBuilder& m) { m.SystemCall(lenEntry, 1); },
         "Too many parameters: method Len requires 1 parameters and only 0 were passed!"},
        {"a count beyond the frame",
         [&](qdlprog::MethodBuilder& m) { m.Imm(0.0).Imm(1).SystemCall(lenEntry, 3); },
         "malformed QDF: call of method Len passes 3 arguments but its frame holds only 2 entries"},
    };
    int n = 0;
    for (const Row& row : rows) {
        qdlprog::MethodBuilder m = prog.Method(("Caller" + std::to_string(n++)).c_str());
        row.body(m);
        TCallFrame frame(m.Return().Done(), &prog.Node());
        EXPECT_EQ(TextOf([&] { frame.Run(); }), row.text) << row.what;
        frame.End();
        EXPECT_EQ(prog.Stack().Count(), base) << row.what;
    }
    EXPECT_TRUE(seen.empty()); // the built-in never ran
}

TEST_F(SystemCallTest, MissingParameterAndBadCounts) {
    TCode* caller = prog.Method("Caller").Imm(0.0).Imm(99).Imm(1).SystemCall(entry, 2).Return().Done();
    TCallFrame frame(caller, &prog.Node());
    EXPECT_EQ(TextOf([&] { frame.Run(); }), "Missing required parameter: parameter #2");
    frame.End();
    EXPECT_EQ(prog.Stack().Count(), base);

    // A count on top that is not a Numeric, or larger than what lies below it.
    TValueStack& stack = prog.Stack();
    TEnvironment env(&prog.Node());
    stack.Push(new TValueHandle(TValue("two")));
    EXPECT_EQ(TextOf([&] { TSysCallArgs a(env); }), "Type cast error: expected Numeric but got a String");
    stack.Pop(1);
    stack.Push(new TValueHandle(TValue(5.0)));
    EXPECT_EQ(
        TextOf([&] { TSysCallArgs a(env); }),
        "Generic error calling system method: argument count 5 does not fit the 1 stack entries below it");
    stack.Pop(1);
    // Zero arguments and nothing below the count: there is no result slot to set.
    QdlProgram empty;
    empty.Stack().Push(new TValueHandle(TValue(0.0)));
    TEnvironment bare(&empty.Node());
    TSysCallArgs none(bare);
    EXPECT_EQ(TextOf([&] { none.SetResult(TValue(1.0)); }),
              "Generic error calling system method: the call has no result slot");
}

} // namespace
