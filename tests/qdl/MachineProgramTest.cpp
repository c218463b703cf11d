// Whole methods on a node's stack: loops and jumps computing small algorithms, pushes and pops, port
// calls, and the machine's limits (abort hook).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "QdlProgram.h"
#include "qdl/QdlAbort.h"
#include "qdl/QdlInstructions.h"
#include "qdl/TCallFrame.h"
#include "qdl/TEnvironment.h"
#include "qdl/TExQdl.h"

using qdlprog::MethodBuilder;
using qdlprog::QdlProgram;
using qdlprog::TextOf;

namespace {

// Calls a method as a caller outside the machine would: arguments are copied into the frame in
// order, the code runs, and the result is taken as a double before End() closes the frame. The
// stack must then be as high as before the call, so every test using this helper also checks that
// the method cleans up after itself.
double CallNumeric(QdlProgram& prog, TCode* method, std::vector<TValue> args) {
    const int32_t before = prog.Stack().Count();
    TCallFrame frame(method, &prog.Node());
    for (const TValue& a : args)
        frame.AddArgCopy(a);
    frame.Run();
    const double result = frame.Result(BasicType::Numeric).AsNumeric();
    frame.End();
    EXPECT_EQ(prog.Stack().Count(), before);
    return result;
}

// i := i + 1, with i a local.
MethodBuilder& Increment(MethodBuilder& m, const char* i) {
    // The first push is the target of the assignment and the second is the operand. With i = 3 the
    // stack goes &i, &i, 1, then &i, 4, and the assignment consumes both, so a loop using this
    // does not grow the stack.
    return m.PushLocal(i).PushLocal(i).Imm(1).Op<TINumAdd>().Op<TINumAssign>();
}

TEST(MachineProgram, IterativeFactorial) {
    QdlProgram prog;
    // Fact(n): acc := 1; i := 1; while i <= n: acc := acc * i; i := i + 1; return acc.
    MethodBuilder m = prog.Method("Fact");
    m.Returns(BasicType::Numeric)
        .Param("n", BasicType::Numeric)
        .Local("acc", BasicType::Numeric)
        .Local("i", BasicType::Numeric);
    m.PushLocal("acc").Imm(1).Op<TINumAssign>();
    m.PushLocal("i").Imm(1).Op<TINumAssign>();
    // The test stands before the body, so n = 0 compares 1 <= 0, jumps straight to the end and
    // returns the initial 1. With n = 10 the body runs for i = 1 to 10.
    m.Label("loop").PushLocal("i").PushLocal("n").Op<TINumLE>().JZero("end");
    m.PushLocal("acc").PushLocal("acc").PushLocal("i").Op<TINumMul>().Op<TINumAssign>();
    Increment(m, "i").Jump("loop");
    // The result is an ordinary assignment to the local named RETURN.VALUE; Return itself takes no
    // operand.
    m.Label("end").PushLocal("RETURN.VALUE").PushLocal("acc").Op<TINumAssign>().Return();
    TCode* fact = m.Done();

    EXPECT_EQ(CallNumeric(prog, fact, {TValue(10.0)}), 3628800);
    EXPECT_EQ(CallNumeric(prog, fact, {TValue(0.0)}), 1);
    EXPECT_EQ(CallNumeric(prog, fact, {TValue(1.0)}), 1);
}

TEST(MachineProgram, RecursiveFactorialThroughUserCalls) {
    QdlProgram prog;
    // RFact(n): if n <= 1 return 1; return n * RFact(n - 1).
    MethodBuilder m = prog.Method("RFact");
    m.Returns(BasicType::Numeric).Param("n", BasicType::Numeric);
    m.PushLocal("n").Imm(1).Op<TINumLE>().JZero("recurse");
    m.PushLocal("RETURN.VALUE").Imm(1).Op<TINumAssign>().Return();
    // The target and n go on the stack before the call is prepared and stay below it. For n = 3
    // the stack after the inner call is &RETURN.VALUE, 3, 2; the multiplication leaves 6 and the
    // assignment stores it.
    m.Label("recurse").PushLocal("RETURN.VALUE").PushLocal("n");
    m.Imm(0.0);                             // result slot of the inner call
    m.PushLocal("n").Imm(1).Op<TINumSub>(); // its argument
    // The index is available before Done(), which is what lets the method call itself.
    m.UserCall(m.VtableIndex(), 1);         // ..., n, result
    m.Op<TINumMul>().Op<TINumAssign>().Return();
    TCode* rfact = m.Done();

    EXPECT_EQ(CallNumeric(prog, rfact, {TValue(10.0)}), 3628800);
    // 20! is exactly representable as a double, as are the smaller factorials on the way, so
    // equality holds without a tolerance.
    EXPECT_EQ(CallNumeric(prog, rfact, {TValue(20.0)}), 2432902008176640000.0);
    // All the nested calls must have been counted out again.
    EXPECT_EQ(TCode::CallDepth(), 0);
}

TEST(MachineProgram, StringBuiltInALoopInAClassVariable) {
    QdlProgram prog;
    const int32_t text = prog.ClassVariable("text", TValue(""));
    // Build(n): i := 0; while i < n: text := text + "ab"; i := i + 1; text := "[" + text + "]".
    MethodBuilder m = prog.Method("Build");
    m.Param("n", BasicType::Numeric).Local("i", BasicType::Numeric);
    m.PushLocal("i").Imm(0.0).Op<TINumAssign>();
    m.Label("loop").PushLocal("i").PushLocal("n").Op<TINumLT>().JZero("done");
    // Each pass appends to what the variable holds by then, so n = 3 gives ab, abab and ababab.
    m.PushGlobal(text).PushGlobal(text).Imm("ab").Op<TIStrAdd>().Op<TIStrAssign>();
    Increment(m, "i").Jump("loop");
    // The lowest entry is the target. Above it "[" and the text become "[ababab", the second
    // addition makes "[ababab]", and the assignment stores that.
    m.Label("done")
        .PushGlobal(text)
        .Imm("[")
        .PushGlobal(text)
        .Op<TIStrAdd>()
        .Imm("]")
        .Op<TIStrAdd>()
        .Op<TIStrAssign>();
    m.Return();
    TCode* build = m.Done();

    TCallFrame frame(build, &prog.Node());
    frame.AddArgCopy(TValue(3.0));
    frame.Run();
    frame.End();
    // The one entry left is the class variable itself; arguments and locals are gone.
    ASSERT_EQ(prog.Stack().Count(), 1);
    EXPECT_STREQ(prog.Stack().At(0)->Value()->AsText(), "[ababab]");
}

// Runs straight-line code `body` (then RETURN) in a method with one local x and returns what the
// method left in its result variable.
class SmallProgram : public ::testing::Test {
protected:
    // Adds a new method on each call, so one test can run several programs on the same QdlProgram.
    // The body may return early, as the final Return is then just not reached.
    double Run(const std::function<void(MethodBuilder&)>& body) {
        MethodBuilder m = prog.Method("P");
        m.Returns(BasicType::Numeric).Local("x", BasicType::Numeric);
        body(m);
        m.Return();
        return CallNumeric(prog, m.Done(), {});
    }
    QdlProgram prog;
};

TEST_F(SmallProgram, ConditionalJumpsTestNumbersAsTruthValues) {
    // RETURN.VALUE := 1 when the jump is taken, 2 when not.
    auto branch = [&](const TValue& tested, bool ifZero) {
        // The result is preset to 2 and the fall-through path returns at once, so 1 can come only
        // from the jump target. NaN counts as true because it does not compare equal to zero,
        // whereas -0.0 does and counts as false.
        return Run([&](MethodBuilder& m) {
            m.PushLocal("RETURN.VALUE").Imm(2).Op<TINumAssign>();
            m.Imm(tested);
            ifZero ? m.JZero("taken") : m.JNotZero("taken");
            m.Return();
            m.Label("taken").PushLocal("RETURN.VALUE").Imm(1).Op<TINumAssign>();
        });
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(branch(TValue(0.0), true), 1);
    EXPECT_EQ(branch(TValue(-0.0), true), 1);
    EXPECT_EQ(branch(TValue(nan), true), 2);
    EXPECT_EQ(branch(TValue(0.5), true), 2);
    EXPECT_EQ(branch(TValue(nan), false), 1);
    EXPECT_EQ(branch(TValue(-0.0), false), 2);
    EXPECT_EQ(branch(TValue(-1e-300), false), 1);
}

TEST_F(SmallProgram, JumpOffsetsCountFromTheNextInstruction) {
    // Offset 0 continues with the next instruction.
    EXPECT_EQ(Run([](MethodBuilder& m) {
                  m.Jump("next").Label("next");
                  m.PushLocal("RETURN.VALUE").Imm(5).Op<TINumAssign>();
              }),
              5);
    // Offset -1 repeats the jump itself; a negative offset goes back.
    TEnvironment env;
    TIJump jump;
    jump.offset = -1;
    // The new position is pc + 1 + offset: 4 + 1 - 1 stays at 4, and the second jump gives 4 + 1 -
    // 3 = 2.
    env.pc = 4;
    jump.Next(env);
    EXPECT_EQ(env.pc, 4);
    jump.offset = -3;
    jump.Next(env);
    EXPECT_EQ(env.pc, 2);
    // A sum of the numbers 1..100 by a backward loop.
    EXPECT_EQ(Run([](MethodBuilder& m) {
                  m.PushLocal("x").Imm(100).Op<TINumAssign>();
                  m.PushLocal("RETURN.VALUE").Imm(0.0).Op<TINumAssign>();
                  m.Label("loop");
                  m.PushLocal("RETURN.VALUE")
                      .PushLocal("RETURN.VALUE")
                      .PushLocal("x")
                      .Op<TINumAdd>()
                      .Op<TINumAssign>();
                  m.PushLocal("x").PushLocal("x").Imm(1).Op<TINumSub>().Op<TINumAssign>();
                  // The test follows the body, so x = 100 is added first and the loop ends when x
                  // reaches 0, after 100 passes.
                  m.PushLocal("x").JNotZero("loop");
              }),
              5050);
}

TEST(MachineProgram, ConditionalJumpOnAStringFailsAfterPoppingIt) {
    QdlProgram p;
    TValueStack& stack = p.Stack();
    stack.Push(new TValueHandle(TValue("no")));
    TEnvironment env(&p.Node());
    // No call frame is running here, so the base is set by hand.
    env.base[static_cast<int>(Locality::Object)] = 0;
    TIJZero jump;
    EXPECT_EQ(TextOf([&] { jump.Next(env); }), "Type cast error: expected Numeric but got a String");
    // The operand is gone although the cast failed, which shows that it is popped before its type
    // is checked.
    EXPECT_EQ(stack.Count(), 0);
}

TEST_F(SmallProgram, PushesOfOneLocalAreReferencesToOneValue) {
    EXPECT_EQ(Run([](MethodBuilder& m) {
                  m.PushLocal("RETURN.VALUE");
                  m.PushLocal("x").PushLocal("x"); // ..., &R, &x, &x
                  m.Imm(41).Op<TINumAssign>();     // through the second: ..., &R, &x
                  m.Imm(1).Op<TINumAdd>();         // the first shows 41: ..., &R, 42
                  m.Op<TINumAssign>();             // R := 42
              }),
              42);
}

TEST(MachineProgram, TwoPushesOfOneImmediateAreIndependentCopies) {
    QdlProgram prog;
    TIPushImmediate push;
    push.constant = TValueHandle(TValue(3.0));
    TEnvironment env(&prog.Node());
    push.Execute(env);
    push.Execute(env);
    TValueStack& stack = prog.Stack();
    ASSERT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.At(0)->GetMode(), TValueHandle::Owned);
    EXPECT_NE(stack.At(0)->Value(), stack.At(1)->Value());
    // AsNumeric() gives access to the stored number itself, so this changes the lower entry; the
    // other entry and the instruction's constant must still hold 3.
    stack.At(0)->AsNumeric() = 9;
    EXPECT_EQ(stack.At(1)->AsNumeric(), 3);
    EXPECT_EQ(push.constant.Value()->AsNumeric(), 3);
    // A constant without value pushes an undefined handle.
    TIPushImmediate none;
    none.Execute(env);
    EXPECT_EQ(stack.Top()->GetMode(), TValueHandle::Undefined);
}

TEST_F(SmallProgram, PopAndItsFrameBound) {
    EXPECT_EQ(Run([](MethodBuilder& m) {
                  // Pop(0) changes nothing and Pop(2) removes 3 and 2. The remaining 1 goes with
                  // the Pop(1) after the assignment.
                  m.Imm(1).Imm(2).Imm(3).Pop(0).Pop(2); // ..., 1
                  m.PushLocal("RETURN.VALUE").Imm(7).Op<TINumAssign>().Pop(1);
              }),
              7);
    // POP N reaching below what the method pushed: its locals and the caller's entries are kept.
    MethodBuilder m = prog.Method("Greedy");
    // The local y is not counted among the entries that can be popped: one immediate was pushed,
    // so the message reports 1 and not 2.
    m.Local("y", BasicType::Numeric).Imm(1).Pop(2).Return();
    TCallFrame frame(m.Done(), &prog.Node());
    EXPECT_EQ(TextOf([&] { frame.Run(); }),
              "malformed QDF: TIPop pops 2 entries from a method frame holding 1");
}

TEST(MachineProgram, PortUserCallRunsThePortMethodWithTheCallersPort) {
    QdlProgram prog;
    const int32_t port = prog.AddPort("body");
    std::vector<int32_t> ports;
    // Records the port under which it is executed, so the test can see the environment from inside
    // the called method.
    struct PortProbe : TInstruction {
        std::vector<int32_t>* seen;
        void Execute(TEnvironment& env) override { seen->push_back(env.port); }
    };
    auto* probe = new PortProbe();
    probe->seen = &ports;
    MethodBuilder portMethod = prog.Method("OnBody", port);
    portMethod.Returns(BasicType::Numeric).Param("v", BasicType::Numeric).Emit(probe);
    portMethod.PushLocal("RETURN.VALUE")
        .PushLocal("v")
        .PushLocal("v")
        .Op<TINumMul>()
        .Op<TINumAssign>()
        .Return();
    portMethod.Done();
    MethodBuilder caller = prog.Method("Caller");
    // Below the argument 6 lie the result slot and the target; the call leaves 36 in the slot for
    // the assignment.
    caller.Returns(BasicType::Numeric).PushLocal("RETURN.VALUE").Imm(0.0).Imm(6);
    caller.PortUserCall(port, portMethod.VtableIndex(), 1).Op<TINumAssign>().Return();
    TCode* code = caller.Done();

    // The frame starts with port -1, and the probe must see that value although the call
    // instruction names the added port.
    TCallFrame frame(code, &prog.Node(), -1);
    frame.Run();
    EXPECT_EQ(frame.Result(BasicType::Numeric).AsNumeric(), 36);
    EXPECT_EQ(ports, std::vector<int32_t>{-1});
}

TEST(MachineProgram, CallsThroughDamagedIndexesAreRejected) {
    QdlProgram prog;
    MethodBuilder m = prog.Method("Bad");
    m.UserCall(5, 0).Return();
    TCallFrame frame(m.Done(), &prog.Node());
    // The range is [0, 1) because Bad is the one method in the table, so index 5 is refused before
    // anything is called.
    EXPECT_EQ(TextOf([&] { frame.Run(); }), "malformed QDF: method table entry 5 out of range [0, 1)");
}

class AbortAfter : public TQdlAbortHook {
public:
    // Lets the given number of questions pass: with 3, left_ goes to 2, 1, 0 and then -1, so the
    // fourth answer is yes.
    explicit AbortAfter(int questions) : left_(questions) {}
    bool IsAborted() override {
        ++asked;
        return --left_ < 0;
    }
    int asked = 0;

private:
    int left_;
};

TEST(MachineProgram, AbortHookStopsAnEndlessLoop) {
    QdlProgram prog;
    MethodBuilder m = prog.Method("Spin");
    m.Local("x", BasicType::Numeric).Label("again").Jump("again"); // JUMP -1, forever
    TCode* spin = m.Done();
    ASSERT_EQ(dynamic_cast<TIJump*>(spin->instructions[0])->offset, -1);

    AbortAfter hook(3);
    SetQdlAbortHook(&hook, 1000);
    std::string text;
    {
        // The frame lives in its own block, so it is destroyed before the stack count is checked.
        TCallFrame frame(spin, &prog.Node());
        text = TextOf([&] { frame.Run(); });
    }
    // The hook is a local object, so it must be taken out before the test ends and it ceases to
    // exist.
    SetQdlAbortHook(nullptr);
    EXPECT_EQ(text, "QDL runtime error: report code aborted");
    EXPECT_EQ(hook.asked, 4); // asked every 1000 instructions; the fourth answer aborts
    EXPECT_EQ(prog.Stack().Count(), 0);
}

} // namespace
