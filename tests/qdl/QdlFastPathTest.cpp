// The machine's fast path against its general path: every program runs twice, untraced (the fast path
// takes what it can) and traced (every instruction runs its own Execute and Next), with an abort hook
// that looks at the whole stack whenever it is asked. Both runs must see the same stacks (entries,
// handle modes, values, capacity) at the same instructions, and end with the same result or error.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "QdlProgram.h"
#include "core/TraceState.h"
#include "qdl/QdlAbort.h"
#include "qdl/QdlInstructions.h"
#include "qdl/TCallFrame.h"
#include "tests/support/ScopedState.h"
#include "tests/support/TraceCapture.h"

using qdlprog::MethodBuilder;
using qdlprog::QdlProgram;
using qdlprog::TextOf;

namespace {

// Never aborts; writes down the stack each time it is asked.
class StackWatch : public TQdlAbortHook {
public:
    explicit StackWatch(const TValueStack& stack) : stack_(stack) {}
    bool IsAborted() override {
        std::ostringstream os;
        os << stack_.Count() << "/" << stack_.Capacity() << " ";
        stack_.Dump(os);
        seen.push_back(os.str());
        return false;
    }
    std::vector<std::string> seen;

private:
    const TValueStack& stack_;
};

struct TRun {
    std::vector<std::string> seen; // the stack at every question of the hook
    std::string outcome;           // the error text, or the result and the stack after the call
};

// Builds the program's methods into prog and returns the one to call (it returns a Numeric).
using TBuild = std::function<TCode*(QdlProgram& prog)>;

TRun RunOnce(const TBuild& build, uint32_t interval, bool traced) {
    QdlProgram prog;
    TCode* method = build(prog);
    TTraceCapture capture(PlaceLog);
    ScopedValue<int> trace(QdlTraceOn, traced ? 1 : 0);
    StackWatch watch(prog.Stack());
    SetQdlAbortHook(&watch, interval);
    TRun run;
    std::string result;
    const std::string error = TextOf([&] {
        TCallFrame frame(method, &prog.Node());
        frame.Run();
        std::ostringstream os;
        os << frame.Result(BasicType::Numeric).AsNumeric() << " ";
        prog.Stack().Dump(os);
        result = os.str();
    });
    run.outcome = result.empty() ? error : result;
    SetQdlAbortHook(nullptr);
    std::ostringstream after;
    after << " then " << prog.Stack().Count() << "/" << prog.Stack().Capacity();
    run.outcome += after.str();
    run.seen = std::move(watch.seen);
    return run;
}

// Every interval up to 40 puts a question right after each instruction of the short programs in one of
// the runs; 4096 asks once at most.
std::vector<uint32_t> AllIntervals() {
    std::vector<uint32_t> intervals = {4096};
    for (uint32_t k = 2; k <= 40; ++k)
        intervals.push_back(k);
    return intervals;
}

void ExpectSameOnBothPaths(const TBuild& build, const std::vector<uint32_t>& intervals = AllIntervals()) {
    for (uint32_t interval : intervals) {
        SCOPED_TRACE(interval);
        const TRun fast = RunOnce(build, interval, false);
        const TRun general = RunOnce(build, interval, true);
        EXPECT_EQ(fast.outcome, general.outcome);
        EXPECT_EQ(fast.seen, general.seen);
    }
}

// a := 7; b := 3; c := 0; k := 0; while k < 6: c := c + (a * b - a / b) + (a < b) + (a >= k) ...;
// with every numeric operator, both conditional jumps and a string append in the middle (which only the
// general path runs).
TCode* AllOperators(QdlProgram& prog) {
    MethodBuilder m = prog.Method("AllOperators");
    m.Returns(BasicType::Numeric)
        .Local("a", BasicType::Numeric)
        .Local("b", BasicType::Numeric)
        .Local("c", BasicType::Numeric)
        .Local("k", BasicType::Numeric)
        .Local("s", BasicType::String);
    m.PushLocal("a").Imm(7).Op<TINumAssign>();
    m.PushLocal("b").Imm(3).Op<TINumAssign>();
    m.Label("loop").PushLocal("k").Imm(6).Op<TINumLT>().JZero("end");
    m.PushLocal("c").PushLocal("c");
    m.PushLocal("a")
        .PushLocal("b")
        .Op<TINumMul>()
        .PushLocal("a")
        .PushLocal("b")
        .Op<TINumDiv>()
        .Op<TINumSub>();
    m.Op<TINumAdd>();
    m.PushLocal("a").PushLocal("b").Op<TINumLT>().Op<TINumAdd>();
    m.PushLocal("a").PushLocal("k").Op<TINumGE>().Op<TINumAdd>();
    m.PushLocal("k").Imm(2).Op<TINumLE>().PushLocal("k").Imm(4).Op<TINumGT>().Op<TILogAdd>().Op<TINumAdd>();
    m.PushLocal("k").Imm(3).Op<TINumEQ>().PushLocal("k").Imm(3).Op<TINumNE>().Op<TILogMul>().Op<TINumAdd>();
    m.Op<TINumAssign>();
    m.PushLocal("s").PushLocal("s").Imm("x").Op<TIStrAdd>().Op<TIStrAssign>();
    m.PushLocal("k").Imm(1).Op<TINumEQ>().JNotZero("skip");
    m.PushLocal("c").PushLocal("c").Imm(0.5).Op<TINumAdd>().Op<TINumAssign>();
    m.Label("skip").PushLocal("k").PushLocal("k").Imm(1).Op<TINumAdd>().Op<TINumAssign>().Jump("loop");
    m.Label("end").PushLocal("RETURN.VALUE").PushLocal("c").Op<TINumAssign>().Return();
    return m.Done();
}

// 40 constants on the stack at once, then added up: the pushes grow the capacity in steps of 16 and the
// additions shrink it again on the way down.
TCode* DeepTemporaries(QdlProgram& prog) {
    MethodBuilder m = prog.Method("Deep");
    m.Returns(BasicType::Numeric);
    m.PushLocal("RETURN.VALUE");
    for (int i = 1; i <= 40; ++i)
        m.Imm(i);
    for (int i = 1; i < 40; ++i)
        m.Op<TINumAdd>();
    m.Op<TINumAssign>().Return();
    return m.Done();
}

// Add(a, b) called in a loop, and a result that is pushed as a temporary and then used by an operator.
TCode* Calls(QdlProgram& prog) {
    MethodBuilder add = prog.Method("Add");
    add.Returns(BasicType::Numeric).Param("a", BasicType::Numeric).Param("b", BasicType::Numeric);
    add.PushLocal("RETURN.VALUE").PushLocal("a").PushLocal("b").Op<TINumAdd>().Op<TINumAssign>().Return();
    add.Done();
    MethodBuilder m = prog.Method("Calls");
    m.Returns(BasicType::Numeric).Local("i", BasicType::Numeric).Local("s", BasicType::Numeric);
    m.Label("loop").PushLocal("i").Imm(5).Op<TINumLT>().JZero("end");
    m.PushLocal("s").Imm(0.0).PushLocal("s").PushLocal("i").UserCall(add.VtableIndex(), 2);
    m.Imm(2).Op<TINumMul>().Op<TINumAssign>();
    m.PushLocal("i").PushLocal("i").Imm(1).Op<TINumAdd>().Op<TINumAssign>().Jump("loop");
    m.Label("end").PushLocal("RETURN.VALUE").PushLocal("s").Op<TINumAssign>().Return();
    return m.Done();
}

// A method of 20 locals called with 18 entries on the stack: making room for its frame leaves 32 free
// slots, so the first removals in it shrink the capacity. Each of the sequences the fast path takes in one
// step (x := a, x := a op b, if a op b) comes first in one of the variants.
TCode* WideFrame(QdlProgram& prog, int first) {
    MethodBuilder inner = prog.Method("Inner");
    inner.Returns(BasicType::Numeric);
    for (const char* name : {"l0",  "l1",  "l2",  "l3",  "l4",  "l5",  "l6",  "l7",  "l8",  "l9",
                             "l10", "l11", "l12", "l13", "l14", "l15", "l16", "l17", "l18", "l19"})
        inner.Local(name, BasicType::Numeric);
    const std::function<void()> statements[] = {
        [&] { inner.PushLocal("l1").Imm(5).Op<TINumAssign>(); }, // l1 := 5
        [&] {
            inner.PushLocal("l2").PushLocal("l1").Imm(2).Op<TINumMul>().Op<TINumAssign>();
        },                                                                                // l2 := l1 * 2
        [&] { inner.PushLocal("l2").Imm(10).Op<TINumEQ>().JZero("skip").Label("skip"); }, // if l2 = 10
    };
    for (int k = 0; k < 3; ++k)
        statements[(first + k) % 3]();
    inner.PushLocal("l7").Imm(1).Imm(2).Op<TINumAdd>().Imm(3).Op<TINumMul>().Op<TINumAssign>();
    inner.PushLocal("RETURN.VALUE").PushLocal("l7").PushLocal("l7").Op<TINumAdd>().Op<TINumAssign>().Return();
    inner.Done();
    MethodBuilder m = prog.Method("Outer");
    m.Returns(BasicType::Numeric).Local("r", BasicType::Numeric);
    for (int i = 0; i < 18; ++i)
        m.Imm(i);
    m.PushLocal("r").Imm(0.0).UserCall(inner.VtableIndex(), 0).Op<TINumAssign>().Pop(18);
    m.PushLocal("RETURN.VALUE").PushLocal("r").Op<TINumAssign>().Return();
    return m.Done();
}

// Fib(n) through recursive user calls: every level reads the same method's instructions, each for its
// own frame.
TCode* Recursion(QdlProgram& prog) {
    MethodBuilder fib = prog.Method("Fib");
    fib.Returns(BasicType::Numeric).Param("n", BasicType::Numeric);
    fib.PushLocal("n").Imm(2).Op<TINumLT>().JZero("recurse");
    fib.PushLocal("RETURN.VALUE").PushLocal("n").Op<TINumAssign>().Return();
    fib.Label("recurse").PushLocal("RETURN.VALUE");
    fib.Imm(0.0).PushLocal("n").Imm(1).Op<TINumSub>().UserCall(fib.VtableIndex(), 1);
    fib.Imm(0.0).PushLocal("n").Imm(2).Op<TINumSub>().UserCall(fib.VtableIndex(), 1);
    fib.Op<TINumAdd>().Op<TINumAssign>().Return();
    fib.Done();
    MethodBuilder m = prog.Method("Main");
    m.Returns(BasicType::Numeric);
    m.PushLocal("RETURN.VALUE").Imm(0.0).Imm(7).UserCall(fib.VtableIndex(), 1).Op<TINumAssign>().Return();
    return m.Done();
}

// Calls the fast path runs in frames of its own: a callee with numeric locals (one with a default), a
// parameter passed as a reference to the caller's variable and assigned through, one passed as a
// temporary and assigned through in the callee, the argument count read and assigned, a built-in, a port
// method and a method with a String local (which stays with the general path) called from inside it.
TCode* CallsInFrames(QdlProgram& prog) {
    const int32_t port = prog.AddPort("Cells");
    const int32_t builtin = prog.SystemEntry(0, 2); // SysC: returns 1
    MethodBuilder twice = prog.Method("Twice", port);
    twice.Returns(BasicType::Numeric).Param("v", BasicType::Numeric);
    twice.PushLocal("RETURN.VALUE").PushLocal("v").Imm(2).Op<TINumMul>().Op<TINumAssign>().Return();
    twice.Done();
    MethodBuilder named = prog.Method("Named");
    named.Returns(BasicType::Numeric).Param("v", BasicType::Numeric).Local("s", BasicType::String);
    named.PushLocal("s").PushLocal("s").Imm("x").Op<TIStrAdd>().Op<TIStrAssign>();
    named.PushLocal("RETURN.VALUE").PushLocal("v").Imm(1).Op<TINumAdd>().Op<TINumAssign>().Return();
    named.Done();
    MethodBuilder inner = prog.Method("Inner");
    inner.Returns(BasicType::Numeric)
        .Param("a", BasicType::Numeric)
        .Param("b", BasicType::Numeric)
        .Local("t", TValue(5.0))
        .Local("u", BasicType::Numeric);
    // t := t + a * b; a := a + 1; b := b - 1
    inner.PushLocal("t").PushLocal("t").PushLocal("a").PushLocal("b").Op<TINumMul>().Op<TINumAdd>();
    inner.Op<TINumAssign>();
    inner.PushLocal("a").PushLocal("a").Imm(1).Op<TINumAdd>().Op<TINumAssign>();
    inner.PushLocal("b").PushLocal("b").Imm(1).Op<TINumSub>().Op<TINumAssign>();
    // u := SysC(b) + Twice(b) + Named(t) + NPARM.VALUE; NPARM.VALUE := 2
    inner.PushLocal("u").ImmUndefined().PushLocal("b").SystemCall(builtin, 1);
    inner.Imm(0.0).PushLocal("b").PortUserCall(port, twice.VtableIndex(), 1).Op<TINumAdd>();
    inner.Imm(0.0).PushLocal("t").UserCall(named.VtableIndex(), 1).Op<TINumAdd>();
    inner.PushLocal("NPARM.VALUE").Op<TINumAdd>().Op<TINumAssign>();
    inner.PushLocal("NPARM.VALUE").Imm(2).Op<TINumAssign>();
    inner.PushLocal("RETURN.VALUE")
        .PushLocal("t")
        .PushLocal("u")
        .Op<TINumAdd>()
        .PushLocal("b")
        .Op<TINumAdd>();
    inner.Op<TINumAssign>().Return();
    inner.Done();
    MethodBuilder m = prog.Method("Outer");
    m.Returns(BasicType::Numeric)
        .Local("x", TValue(3.0))
        .Local("k", BasicType::Numeric)
        .Local("r", BasicType::Numeric);
    // while k < 4: r := r + Inner(x, k * 2); k := k + 1
    m.Label("loop").PushLocal("k").Imm(4).Op<TINumLT>().JZero("end");
    m.PushLocal("r").PushLocal("r").Imm(0.0).PushLocal("x").PushLocal("k").Imm(2).Op<TINumMul>();
    m.UserCall(inner.VtableIndex(), 2).Op<TINumAdd>().Op<TINumAssign>();
    m.PushLocal("k").PushLocal("k").Imm(1).Op<TINumAdd>().Op<TINumAssign>().Jump("loop");
    m.Label("end").PushLocal("RETURN.VALUE").PushLocal("r").PushLocal("x").Op<TINumAdd>().Op<TINumAssign>();
    m.Return();
    return m.Done();
}

// Down(n) = Down(n - 1) + a + n with three locals per frame: 13 frames of six entries each grow the
// stack's capacity step by step on the way down and shrink it on the way back.
TCode* DeepFrames(QdlProgram& prog) {
    MethodBuilder down = prog.Method("Down");
    down.Returns(BasicType::Numeric)
        .Param("n", BasicType::Numeric)
        .Local("a", TValue(1.0))
        .Local("b", BasicType::Numeric)
        .Local("c", BasicType::Numeric);
    down.PushLocal("n").Imm(0.0).Op<TINumGT>().JZero("leaf");
    down.PushLocal("b").Imm(0.0).PushLocal("n").Imm(1).Op<TINumSub>().UserCall(down.VtableIndex(), 1);
    down.PushLocal("a").Op<TINumAdd>().Op<TINumAssign>();
    down.Label("leaf").PushLocal("RETURN.VALUE").PushLocal("b").PushLocal("n").Op<TINumAdd>();
    down.Op<TINumAssign>().Return();
    down.Done();
    MethodBuilder m = prog.Method("Main");
    m.Returns(BasicType::Numeric);
    m.PushLocal("RETURN.VALUE").Imm(0.0).Imm(12).UserCall(down.VtableIndex(), 1).Op<TINumAssign>().Return();
    return m.Done();
}

// The fast path remembers where it found a variable's number; a generic assignment gives the variable a
// new payload in the middle of a loop, and the next reads must see it. g := k is the fast path's own
// (two variables); with temporary, x := k * 10 (a temporary's value, which the general path assigns)
// comes before it.
TCode* PayloadReplaced(QdlProgram& prog, bool temporary) {
    const int32_t g = prog.ClassVariable("g", TValue(2.0));
    MethodBuilder m = prog.Method("Replaced");
    m.Returns(BasicType::Numeric).Local("x", BasicType::Numeric).Local("k", BasicType::Numeric);
    m.Label("loop").PushLocal("k").Imm(5).Op<TINumLT>().JZero("end");
    m.PushLocal("x").PushLocal("x").PushGlobal(g).Op<TINumAdd>().Op<TINumAssign>(); // x := x + g
    if (temporary)
        m.PushLocal("x").PushLocal("k").Imm(10).Op<TINumMul>().Op<TIGenericAssign>(); // x := k * 10
    m.PushGlobal(g).PushLocal("k").Op<TIGenericAssign>();                             // g := k
    m.PushLocal("x").PushLocal("x").PushGlobal(g).Op<TINumAdd>().Op<TINumAssign>();   // x := x + g
    m.PushLocal("k").PushLocal("k").Imm(1).Op<TINumAdd>().Op<TINumAssign>().Jump("loop");
    m.Label("end").PushLocal("RETURN.VALUE").PushLocal("x").PushGlobal(g).Op<TINumAdd>().Op<TINumAssign>();
    m.Return();
    return m.Done();
}

// Constants of every kind pushed, compared and assigned with the generic operators, and passed to a
// built-in: a Rect, a String, an IndexId and undefined constants, a variable compared with itself, a
// constant assigned to (a temporary, lost), a built-in's result assigned and compared, and pops of
// built-in results alone and under pushed constants.
TCode* GenericsAndConstants(QdlProgram& prog) {
    const int32_t builtin = prog.SystemEntry(0, 2); // SysC: reads its argument, returns 1
    const int32_t g = prog.ClassVariable("g", TValue(TRect(0, 0, 0, 0)));
    MethodBuilder m = prog.Method("Generics");
    m.Returns(BasicType::Numeric)
        .Local("r", BasicType::Rect)
        .Local("s", BasicType::String)
        .Local("id", TValue(TId(3)))
        .Local("n", BasicType::Numeric)
        .Local("k", BasicType::Numeric);
    m.Label("loop").PushLocal("k").Imm(3).Op<TINumLT>().JZero("end");
    m.PushLocal("r").Imm(TValue(TRect(1, 2, 3, 4))).Op<TIGenericAssign>(); // r := Rect(1, 2, 3, 4)
    m.PushGlobal(g).PushLocal("r").Op<TIGenericAssign>();                  // g := r
    m.PushLocal("s").Imm("text").Op<TIGenericAssign>();                    // s := "text"
    m.Imm(TValue(TRect(5, 5, 5, 5))).Imm(TValue(TRect(6, 6, 6, 6))).Op<TIGenericAssign>(); // into a copy
    // n := n + (r == Rect(1, 2, 3, 4)) + (s <> "other") + (id == Id(3)) + (g == r) + (undefined == undefined)
    m.PushLocal("n").PushLocal("n");
    m.PushLocal("r").Imm(TValue(TRect(1, 2, 3, 4))).Op<TIGenericEQ>().Op<TINumAdd>();
    m.PushLocal("s").Imm("other").Op<TIGenericNE>().Op<TINumAdd>();
    m.PushLocal("id").Imm(TValue(TId(3))).Op<TIGenericEQ>().Op<TINumAdd>();
    m.PushGlobal(g).PushLocal("r").Op<TIGenericEQ>().Op<TINumAdd>();
    m.ImmUndefined().ImmUndefined().Op<TIGenericEQ>().Op<TINumAdd>();
    m.Op<TINumAssign>();
    // SysC(Rect(7, 7, 7, 7)), SysC(undefined) and SysC("x") as statements; n := SysC(s); n == SysC(r)
    m.ImmUndefined().Imm(TValue(TRect(7, 7, 7, 7))).SystemCall(builtin, 1).Pop(1);
    m.ImmUndefined().ImmUndefined().SystemCall(builtin, 1).Pop(1);
    m.ImmUndefined().Imm("x").SystemCall(builtin, 1).Imm("y").Imm(TValue(TRect(8, 8, 8, 8))).Pop(3);
    m.PushLocal("n").ImmUndefined().PushLocal("s").SystemCall(builtin, 1).Op<TIGenericAssign>();
    m.PushLocal("n").ImmUndefined().PushLocal("r").SystemCall(builtin, 1).Op<TIGenericEQ>().Pop(1);
    m.PushLocal("k").PushLocal("k").Imm(1).Op<TINumAdd>().Op<TINumAssign>().Jump("loop");
    m.Label("end").PushLocal("RETURN.VALUE").PushLocal("n").PushLocal("k").Op<TINumAdd>().Op<TINumAssign>();
    m.Return();
    return m.Done();
}

TEST(QdlFastPath, LeavesEveryStackAsTheGeneralPathDoes) {
    ExpectSameOnBothPaths(AllOperators);
    ExpectSameOnBothPaths(DeepTemporaries);
    ExpectSameOnBothPaths(Calls);
    ExpectSameOnBothPaths(Recursion);
    for (int first = 0; first < 3; ++first)
        ExpectSameOnBothPaths([first](QdlProgram& prog) { return WideFrame(prog, first); });
    ExpectSameOnBothPaths(CallsInFrames);
    ExpectSameOnBothPaths(DeepFrames);
    for (bool temporary : {true, false})
        ExpectSameOnBothPaths([temporary](QdlProgram& prog) { return PayloadReplaced(prog, temporary); });
    ExpectSameOnBothPaths(GenericsAndConstants);
}

// x := x + 1, a thousand times over in straight code: 5,000 instructions, more than the fast path keeps
// read for a method, so it reads each one every time.
TCode* LongMethod(QdlProgram& prog) {
    MethodBuilder m = prog.Method("Long");
    m.Returns(BasicType::Numeric).Local("x", BasicType::Numeric);
    for (int i = 0; i < 1000; ++i)
        m.PushLocal("x").PushLocal("x").Imm(1).Op<TINumAdd>().Op<TINumAssign>();
    m.PushLocal("RETURN.VALUE").PushLocal("x").Op<TINumAssign>().Return();
    return m.Done();
}

TEST(QdlFastPath, GivesTheResultsOfTheGeneralPath) {
    EXPECT_EQ(RunOnce(DeepTemporaries, 4096, false).outcome.substr(0, 4), "820 ");
    EXPECT_EQ(RunOnce(Calls, 4096, false).outcome.substr(0, 3), "52 "); // s := 2 (s + i) for i = 0 .. 4
    EXPECT_EQ(RunOnce(Recursion, 4096, false).outcome.substr(0, 3), "13 ");
    EXPECT_EQ(RunOnce(LongMethod, 4096, false).outcome.substr(0, 5), "1000 ");
    for (uint32_t interval : {7u, 4096u}) {
        const TRun fast = RunOnce(LongMethod, interval, false);
        const TRun general = RunOnce(LongMethod, interval, true);
        EXPECT_EQ(fast.outcome, general.outcome);
        EXPECT_EQ(fast.seen, general.seen);
    }
    EXPECT_EQ(RunOnce([](QdlProgram& prog) { return WideFrame(prog, 0); }, 4096, false).outcome.substr(0, 3),
              "18 ");
    EXPECT_EQ(RunOnce(CallsInFrames, 4096, false).outcome.substr(0, 4), "215 "); // x grows through a
    EXPECT_EQ(RunOnce(DeepFrames, 4096, false).outcome.substr(0, 3), "90 ");     // 12 ones + 0 + 1 + ... + 12
    EXPECT_EQ(RunOnce(GenericsAndConstants, 4096, false).outcome.substr(0, 2), "4 "); // n := 1 each turn, + k
    // each turn x grows by the g before it (2, 0, 1, 2, 3) and by k (0 .. 4); then + g (4)
    EXPECT_EQ(RunOnce([](QdlProgram& prog) { return PayloadReplaced(prog, false); }, 4096, false)
                  .outcome.substr(0, 3),
              "22 ");
}

// What the fast path reads of a method holds for one call: instructions changed between two calls run
// as they are now.
TEST(QdlFastPath, ReadsAChangedMethodAfresh) {
    QdlProgram prog;
    MethodBuilder m = prog.Method("P");
    m.Returns(BasicType::Numeric).Local("x", BasicType::Numeric).Local("y", BasicType::Numeric);
    m.PushLocal("x").Imm(3).Op<TINumAssign>();                                          // 0 .. 2
    m.PushLocal("y").Imm(4).Op<TINumAssign>();                                          // 3 .. 5
    m.PushLocal("x").Imm(1).Op<TINumLT>().JZero("end").Imm(5).Pop(1);                   // 6 .. 11
    m.Label("end").PushLocal("RETURN.VALUE").PushLocal("x").Op<TINumAssign>().Return(); // 12 .. 15
    TCode* code = m.Done();
    auto call = [&] {
        TCallFrame frame(code, &prog.Node());
        frame.Run();
        return frame.Result(BasicType::Numeric).AsNumeric();
    };
    EXPECT_EQ(call(), 3);
    static_cast<TIPushImmediate*>(code->instructions[1])->constant = TValueHandle(TValue(8.0));
    EXPECT_EQ(call(), 8);
    static_cast<TIPushLocal*>(code->instructions[13])->variableIndex =
        static_cast<TIPushLocal*>(code->instructions[3])->variableIndex; // return y
    EXPECT_EQ(call(), 4);
    static_cast<TIJZero*>(code->instructions[9])->offset = -11; // to pc -1
    EXPECT_EQ(TextOf([&] { call(); }), "malformed QDF: method P: pc -1 outside its 16 instructions");
    code->instructions.Append(new TIReturn()); // a longer method
    static_cast<TIJZero*>(code->instructions[9])->offset = 2;
    EXPECT_EQ(call(), 4);
}

// While code is frozen, one reading of a method serves every call; a freeze begins with a fresh reading
// (so a change made before it shows) and a change made after it ends shows in the next call.
TEST(QdlFastPath, ReadsMethodsAfreshAroundAFreeze) {
    QdlProgram prog;
    MethodBuilder m = prog.Method("P");
    m.Returns(BasicType::Numeric).PushLocal("RETURN.VALUE").Imm(3).Op<TINumAssign>().Return();
    TCode* code = m.Done();
    auto call = [&] {
        TCallFrame frame(code, &prog.Node());
        frame.Run();
        return frame.Result(BasicType::Numeric).AsNumeric();
    };
    auto constant = [&](double x) {
        static_cast<TIPushImmediate*>(code->instructions[1])->constant = TValueHandle(TValue(x));
    };
    EXPECT_EQ(call(), 3);
    constant(5);
    {
        TQdlFrozenCode frozen;
        EXPECT_EQ(call(), 5);
        {
            TQdlFrozenCode nested;
            EXPECT_EQ(TQdlFrozenCode::Holds(), 2);
            EXPECT_EQ(call(), 5);
        }
        EXPECT_EQ(TQdlFrozenCode::Holds(), 1);
    }
    EXPECT_EQ(TQdlFrozenCode::Holds(), 0);
    constant(8);
    EXPECT_EQ(call(), 8);
}

// Operands the fast path does not take (a string where a number is expected, a missing operand, a local
// outside the frame) fail exactly as on the general path, from the same stack.
TEST(QdlFastPath, LeavesFailuresToTheGeneralPath) {
    const std::vector<std::pair<const char*, std::function<void(MethodBuilder&)>>> cases = {
        {"BAD TYPE: Numeric Expected String Found.",
         [](MethodBuilder& m) { m.PushLocal("x").Imm(1).Imm("one").Op<TINumAdd>().Op<TINumAssign>(); }},
        {"BAD TYPE: Numeric Expected String Found.",
         [](MethodBuilder& m) { m.PushLocal("x").Imm("one").Op<TINumAssign>(); }},
        {"malformed QDF: TINumAdd pops 1 entries from a method frame holding 0",
         [](MethodBuilder& m) { m.Imm(1).Op<TINumAdd>(); }},
        {"Type cast error: expected Numeric but got a String",
         [](MethodBuilder& m) { m.Imm("s").JZero("x"); }},
        {"malformed QDF: PUSH LOCAL names variable 9, which is not a valued variable of P",
         [](MethodBuilder& m) { m.Imm(1).PushLocalAt(9).Op<TINumAdd>(); }},
        {"BAD TYPE: Numeric Expected Rect Found.",
         [](MethodBuilder& m) { m.PushLocal("x").Imm(TValue(TRect(1, 2, 3, 4))).Op<TIGenericAssign>(); }},
        {"BAD TYPE: String Expected NoType Found.",
         [](MethodBuilder& m) { m.Imm("s").ImmUndefined().Op<TIGenericEQ>().JZero("x"); }},
        {"BAD TYPE: Numeric Expected String Found.",
         [](MethodBuilder& m) { m.PushLocal("x").Imm(2).Imm("two").Op<TIGenericNE>().JZero("x"); }},
        {"malformed QDF: TIGenericAssign pops 1 entries from a method frame holding 0",
         [](MethodBuilder& m) { m.Imm("s").Op<TIGenericAssign>(); }},
        {"malformed QDF: TIPop pops 3 entries from a method frame holding 2",
         [](MethodBuilder& m) { m.Imm("s").ImmUndefined().Pop(3); }},
    };
    for (const auto& [text, body] : cases) {
        SCOPED_TRACE(text);
        const TBuild build = [&body = body](QdlProgram& prog) {
            MethodBuilder m = prog.Method("P");
            m.Returns(BasicType::Numeric).Local("x", BasicType::Numeric);
            body(m);
            m.Label("x").Return();
            return m.Done();
        };
        const TRun fast = RunOnce(build, 4096, false);
        EXPECT_EQ(fast.outcome.substr(0, fast.outcome.find(" then ")), text);
        // The endless recursion holds a thousand entries at every question: a few intervals do.
        const bool deep = std::string(text).find("deeply") != std::string::npos;
        ExpectSameOnBothPaths(build, deep ? std::vector<uint32_t>{4096, 5, 17, 40} : AllIntervals());
    }
}

// Failures inside frames the fast path opened itself: the same text, from the same stack, and the frames
// cut back on the way out as their TCode::Execute would (the stack and its capacity after the call are
// part of the outcome compared). The failing method is Down(n), three levels deep with two locals each.
TEST(QdlFastPath, FailsInsideItsFramesAsTheGeneralPathDoes) {
    using TBody = std::function<void(MethodBuilder & down, MethodBuilder & add)>;
    const std::vector<std::pair<const char*, TBody>> cases = {
        {"BAD TYPE: Numeric Expected String Found.",
         [](MethodBuilder& m, MethodBuilder&) {
             m.PushLocal("b").Imm(1).Imm("one").Op<TINumAdd>().Op<TINumAssign>();
         }},
        {"Too many parameters: method Add requires 2 parameters and only 1 was passed!",
         [](MethodBuilder& m, MethodBuilder& add) {
             m.Imm(0.0).Imm(1).UserCall(add.VtableIndex(), 1).Pop(1);
         }},
        {"Error on the return value: method Add returns a value but its call has no result slot below its 2 "
         "arguments!",
         [](MethodBuilder& m, MethodBuilder& add) { m.Imm(1).Imm(2).UserCall(add.VtableIndex(), 2); }},
        {"QDL runtime error: QDL method calls nested too deeply",
         [](MethodBuilder& m, MethodBuilder&) {
             m.PushLocal("b").Imm(0.0).Imm(3).UserCall(m.VtableIndex(), 1).Op<TINumAssign>();
         }},
    };
    for (const auto& [text, body] : cases) {
        SCOPED_TRACE(text);
        const TBuild build = [&body = body](QdlProgram& prog) {
            MethodBuilder add = prog.Method("Add");
            add.Returns(BasicType::Numeric).Param("x", BasicType::Numeric).Param("y", BasicType::Numeric);
            add.PushLocal("RETURN.VALUE")
                .PushLocal("x")
                .PushLocal("y")
                .Op<TINumAdd>()
                .Op<TINumAssign>()
                .Return();
            add.Done();
            MethodBuilder down = prog.Method("Down");
            down.Returns(BasicType::Numeric)
                .Param("n", BasicType::Numeric)
                .Local("a", TValue(1.0))
                .Local("b", BasicType::Numeric);
            // if n > 0: b := Down(n - 1) + a, else the failing statement
            down.PushLocal("n").Imm(0.0).Op<TINumGT>().JZero("leaf");
            down.PushLocal("b").Imm(0.0).PushLocal("n").Imm(1).Op<TINumSub>().UserCall(down.VtableIndex(), 1);
            down.PushLocal("a").Op<TINumAdd>().Op<TINumAssign>().Jump("end");
            down.Label("leaf");
            body(down, add);
            down.Label("end").PushLocal("RETURN.VALUE").PushLocal("b").Op<TINumAssign>().Return();
            down.Done();
            MethodBuilder m = prog.Method("Main");
            m.Returns(BasicType::Numeric).Local("k", BasicType::Numeric);
            m.PushLocal("k").Imm(7).Op<TINumAssign>();
            m.PushLocal("RETURN.VALUE")
                .Imm(0.0)
                .Imm(3)
                .UserCall(down.VtableIndex(), 1)
                .Op<TINumAssign>()
                .Return();
            return m.Done();
        };
        const TRun fast = RunOnce(build, 4096, false);
        EXPECT_EQ(fast.outcome.substr(0, fast.outcome.find(" then ")), text);
        // The endless recursion holds a thousand entries at every question: a few intervals do.
        const bool deep = std::string(text).find("deeply") != std::string::npos;
        ExpectSameOnBothPaths(build, deep ? std::vector<uint32_t>{4096, 5, 17, 40} : AllIntervals());
    }
}

// Writes a mark into the place trace at every question, and switches the QDL trace on at the k-th.
class TraceSwitch : public TQdlAbortHook {
public:
    explicit TraceSwitch(int k) : k_(k) {}
    bool IsAborted() override {
        *PlaceLog << "<question " << ++asked_ << ">\n";
        if (asked_ == k_)
            QdlTraceOn = 1;
        return false;
    }

private:
    int k_;
    int asked_ = 0;
};

// The trace text from the first instruction after the k-th question on (the instruction at which the
// question is asked was traced, or not, before it), without the instruction counter (which counts from
// the start of the process).
std::string TraceFrom(const std::string& text, int k) {
    const std::string mark = "<question " + std::to_string(k) + ">\n";
    const size_t at = text.find(mark);
    if (at == std::string::npos)
        return "(no question " + std::to_string(k) + ")";
    std::istringstream in(text.substr(at));
    std::string line, kept;
    bool started = false;
    while (std::getline(in, line)) {
        started = started || line.find(" PC:") != std::string::npos;
        if (!started)
            continue;
        const size_t pc = line.find(" PC:");
        kept +=
            (pc != std::string::npos && line.find_first_not_of("0123456789") == pc ? line.substr(pc) : line) +
            "\n";
    }
    return kept;
}

// The trace switched on while the fast path runs frames of its own (by the abort hook, at the k-th
// question): from there on every instruction is traced as if the trace had been on from the start.
TEST(QdlFastPath, TracesFromTheMomentTheTraceIsSwitchedOn) {
    for (int k : {1, 2, 5, 9}) {
        SCOPED_TRACE(k);
        std::string traces[2];
        std::string outcomes[2];
        for (int run = 0; run < 2; ++run) {
            QdlProgram prog;
            TCode* method = DeepFrames(prog);
            TTraceCapture capture(PlaceLog);
            ScopedValue<int> trace(QdlTraceOn, run == 0 ? 0 : 1); // run 1: traced all along
            TraceSwitch hook(k);
            SetQdlAbortHook(&hook, 11);
            outcomes[run] = TextOf([&] {
                TCallFrame frame(method, &prog.Node());
                frame.Run();
                EXPECT_EQ(frame.Result(BasicType::Numeric).AsNumeric(), 90);
            });
            SetQdlAbortHook(nullptr);
            traces[run] = TraceFrom(capture.Text(), k);
        }
        EXPECT_EQ(outcomes[0], outcomes[1]);
        EXPECT_EQ(traces[0], traces[1]);
        EXPECT_NE(traces[0].find("INSTR: RETURN"), std::string::npos);
    }
}

// Two NaNs of opposite sign: 0 / 0 is the NaN with the sign bit, its negation the one without. Added or
// multiplied, the result is the left operand's NaN on both paths, in each of the shapes the fast path
// takes ("r := a op b", a chain of operators on temporaries, an operator on handles after a call).
TEST(QdlFastPath, AddsAndMultipliesNaNsAsTheGeneralPathDoes) {
    using TOpEmit = std::function<void(MethodBuilder&)>;
    const std::pair<const char*, TOpEmit> ops[] = {
        {"+", [](MethodBuilder& m) { m.Op<TINumAdd>(); }},
        {"*", [](MethodBuilder& m) { m.Op<TINumMul>(); }},
    };
    // shape 0: r := l op r; 1: r := (l op r) op 1; 2: r := (l op r) with l pushed after a string append,
    // which leaves it to the handles on the stack.
    for (const auto& [name, op] : ops)
        for (const bool negativeFirst : {true, false})
            for (int shape = 0; shape < 3; ++shape) {
                SCOPED_TRACE(std::string(name) + (negativeFirst ? " -nan first" : " nan first") + " shape " +
                             std::to_string(shape));
                const TBuild build = [&, op = op](QdlProgram& prog) {
                    MethodBuilder m = prog.Method("P");
                    m.Returns(BasicType::Numeric)
                        .Local("n", BasicType::Numeric) // 0 / 0: the NaN with the sign bit
                        .Local("p", BasicType::Numeric) // -n: the NaN without
                        .Local("s", BasicType::String);
                    m.PushLocal("n").Imm(0.0).Imm(0.0).Op<TINumDiv>().Op<TINumAssign>();
                    m.PushLocal("p").PushLocal("n").Op<TINumCompl>().Op<TINumAssign>();
                    m.PushLocal("RETURN.VALUE");
                    if (shape == 2)
                        m.PushLocal("s").PushLocal("s").Imm("x").Op<TIStrAdd>().Op<TIStrAssign>();
                    m.PushLocal(negativeFirst ? "n" : "p").PushLocal(negativeFirst ? "p" : "n");
                    op(m);
                    if (shape == 1) {
                        m.Imm(1);
                        op(m);
                    }
                    m.Op<TINumAssign>().Return();
                    return m.Done();
                };
                const std::string outcome = RunOnce(build, 4096, false).outcome;
                EXPECT_EQ(outcome.substr(0, outcome.find(' ')), negativeFirst ? "-nan" : "nan");
                ExpectSameOnBothPaths(build);
            }
}

} // namespace
