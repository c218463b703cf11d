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

void ExpectSameOnBothPaths(const TBuild& build) {
    // Every interval up to 40 puts a question right after each instruction of the short programs in one
    // of the runs; 4096 asks once at most.
    std::vector<uint32_t> intervals = {4096};
    for (uint32_t k = 2; k <= 40; ++k)
        intervals.push_back(k);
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

TEST(QdlFastPath, LeavesEveryStackAsTheGeneralPathDoes) {
    ExpectSameOnBothPaths(AllOperators);
    ExpectSameOnBothPaths(DeepTemporaries);
    ExpectSameOnBothPaths(Calls);
    ExpectSameOnBothPaths(Recursion);
    for (int first = 0; first < 3; ++first)
        ExpectSameOnBothPaths([first](QdlProgram& prog) { return WideFrame(prog, first); });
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
        ExpectSameOnBothPaths(build);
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
