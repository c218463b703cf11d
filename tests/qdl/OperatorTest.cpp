// The operators: a table of operator x operands -> result or the exact BAD TYPE text, then the
// assignments through references (self-assignment included) and the conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "QdlProgram.h"
#include "core/TMemoryStream.h"
#include "qdl/QdlInstructions.h"
#include "qdl/TEnvironment.h"
#include "qdl/TExQdl.h"
#include "tests/support/ThrownText.h"
#include "tests/support/ValueMakers.h"

using qdlprog::QdlProgram;

namespace {

// NaN differs from everything under ==, itself included, which is why expected results are
// compared through SameValue below and not with EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t U = BadValue; // the undefined coordinate

// Same kind and payload; Numerics must agree on NaN and on the sign of zero as well.
::testing::AssertionResult SameValue(const TValue& got, const TValue& want) {
    if (got.Kind() != want.Kind())
        return ::testing::AssertionFailure()
               << "kind " << BasicTypeName(got.Kind()) << ", wanted " << BasicTypeName(want.Kind());
    if (got.Kind() == BasicType::Numeric) {
        const double g = got.AsNumeric(), w = want.AsNumeric();
        if (std::isnan(g) && std::isnan(w))
            return ::testing::AssertionSuccess();
        // == takes 0 and -0 as equal, so the sign bit is asked as well: a result of 0.0 where -0.0
        // is wanted passes g == w and still fails here. This is what gives the "-(0)" row its
        // meaning.
        if (g == w && std::signbit(g) == std::signbit(w))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "number " << g << ", wanted " << w;
    }
    // The comparison that TIPointEQ makes takes U and -12345 as equal, so it could not tell
    // whether an undefined coordinate was kept or turned into that number. Comparing the raw
    // coordinates can.
    if (got.Kind() == BasicType::Point) { // bitwise: an undefined coordinate must stay undefined
        const TVector g = got.AsPoint(), w = want.AsPoint();
        if (g.x == w.x && g.y == w.y)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "point (" << g.x << "," << g.y << "), wanted (" << w.x << "," << w.y << ")";
    }
    // Remaining kinds go by Equals. Tests that care whether a text is null or empty ask IsNull on
    // their own.
    if (got.Equals(want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "value " << got << ", wanted " << want;
}

class OperatorTest : public ::testing::Test {
protected:
    // Pushes the operands as owned values (or as given handles), runs op's Execute and Next, and checks the
    // stack: the operands are always gone; a result, when there is one, is a new owned value.
    struct Outcome {
        bool threw = false;
        std::string text; // the printed exception
        bool pushed = false;
        TValue result;
        int32_t pc = 0;
    };

    // Pushing in list order leaves the right operand on top. The handles must come from new, as
    // the stack takes them over and the instruction is expected to use them up.
    Outcome Run(TInstruction& op, std::vector<TValueHandle*> operands) {
        TValueStack& stack = prog.Stack();
        // Depth before the operands; the frame start, the check for a result and the final check
        // go by it. It is read anew on each run, so a test can run several instructions on one
        // stack.
        const int32_t before = stack.Count();
        for (TValueHandle* h : operands)
            stack.Push(h);
        TEnvironment env(&prog.Node());
        // The frame starts at the first operand, which puts what lies below out of the
        // instruction's reach. With one value already on the stack, before is 1 and entry 0 stays
        // outside the frame.
        env.base[static_cast<int>(Locality::Object)] = before;
        Outcome out;
        out.threw = Threw(
            [&] {
                // Next moves pc on and is reached only when Execute returns, so pc ends at 1 after
                // success and stays 0 after an exception in Execute.
                op.Execute(env);
                op.Next(env);
            },
            &out.text);
        out.pc = env.pc;
        EXPECT_GE(stack.Count(), before);
        // One entry above the old depth is taken for the result. More than one is not popped, so
        // leftover operands show up in the count check at the end.
        if (stack.Count() == before + 1) {
            std::unique_ptr<TValueHandle> top(stack.PopTop());
            EXPECT_EQ(top->GetMode(), TValueHandle::Owned);
            out.pushed = true;
            if (top->Value())
                out.result = *top->Value();
        }
        // Holds after a failure as well: an instruction that throws must have removed its operands
        // too.
        EXPECT_EQ(stack.Count(), before) << "operands left on the stack";
        return out;
    }
    // The handles are made to own their values, unlike those built with false as second argument,
    // which refer to a variable of the test.
    Outcome RunValues(TInstruction& op, const std::vector<TValue>& operands) {
        std::vector<TValueHandle*> handles;
        for (const TValue& v : operands)
            handles.push_back(new TValueHandle(v));
        return Run(op, handles);
    }

    // GoogleTest builds a new fixture for each test, so program and stack start fresh per test but
    // are shared by the runs inside one.
    QdlProgram prog;
};

struct OpCase {
    const char* what;
    TInstruction* (*make)();
    std::vector<TValue> operands; // left first
    TValue result;                // when error is null
    const char* error = nullptr;  // the exact printed text of the failure
};

template <class T> TInstruction* Make() {
    return new T();
}

// In the numeric rows 0.1 + 0.2 gives 0.30000000000000004, so == with 0.3 is false without a
// tolerance. Error rows fix the order of checks: for String + Point the message names String, the
// left one, though Point is wrong too. Generic relations take the expected kind from the left
// value, so an empty left against a Numeric reads "NoType Expected Numeric Found".
std::vector<OpCase> Cases() {
    // Point rows work on each coordinate by itself: (1,2) + (U,5) keeps x undefined and adds y to
    // 7. Overflow wraps in 32 bits, so INT32_MAX + 1 is INT32_MIN, and negating INT32_MIN gives it
    // back. Logical rows take no short cut: 1 OR String fails though the left operand alone would
    // decide, because the right one is still checked for its kind.
    return {
        // numeric arithmetic: IEEE, no failures
        {"1 + 2", Make<TINumAdd>, {N(1), N(2)}, N(3)},
        {"5 - 7", Make<TINumSub>, {N(5), N(7)}, N(-2)},
        {"1.5 * -2", Make<TINumMul>, {N(1.5), N(-2)}, N(-3)},
        {"1 / 0", Make<TINumDiv>, {N(1), N(0)}, N(kInf)},
        {"-1 / 0", Make<TINumDiv>, {N(-1), N(0)}, N(-kInf)},
        {"1 / -0", Make<TINumDiv>, {N(1), N(-0.0)}, N(-kInf)},
        {"0 / 0", Make<TINumDiv>, {N(0), N(0)}, N(kNaN)},
        {"inf - inf", Make<TINumSub>, {N(kInf), N(kInf)}, N(kNaN)},
        {"NaN + 1", Make<TINumAdd>, {N(kNaN), N(1)}, N(kNaN)},
        {"-(0)", Make<TINumCompl>, {N(0)}, N(-0.0)},
        {"-(-0)", Make<TINumCompl>, {N(-0.0)}, N(0.0)},
        {"-(inf)", Make<TINumCompl>, {N(kInf)}, N(-kInf)},
        // numeric relations: exact, NaN satisfies only <>
        {"NaN == NaN", Make<TINumEQ>, {N(kNaN), N(kNaN)}, False()},
        {"NaN <> NaN", Make<TINumNE>, {N(kNaN), N(kNaN)}, True()},
        {"NaN < 1", Make<TINumLT>, {N(kNaN), N(1)}, False()},
        {"NaN >= NaN", Make<TINumGE>, {N(kNaN), N(kNaN)}, False()},
        {"1 > NaN", Make<TINumGT>, {N(1), N(kNaN)}, False()},
        {"-0 == 0", Make<TINumEQ>, {N(-0.0), N(0)}, True()},
        {"-0 < 0", Make<TINumLT>, {N(-0.0), N(0)}, False()},
        {"inf > 1e308", Make<TINumGT>, {N(kInf), N(1e308)}, True()},
        {"-inf <= -inf", Make<TINumLE>, {N(-kInf), N(-kInf)}, True()},
        {"0.1 + 0.2 == 0.3 (no tolerance)", Make<TINumEQ>, {N(0.1 + 0.2), N(0.3)}, False()},
        // kind checks: the left operand first
        {"String + 1", Make<TINumAdd>, {S("1"), N(1)}, {}, "BAD TYPE: Numeric Expected String Found."},
        {"1 + String", Make<TINumAdd>, {N(1), S("1")}, {}, "BAD TYPE: Numeric Expected String Found."},
        {"String + Point names the left",
         Make<TINumAdd>,
         {S("a"), P(1, 1)},
         {},
         "BAD TYPE: Numeric Expected String Found."},
        {"Point < String names the left",
         Make<TINumLT>,
         {P(1, 1), S("a")},
         {},
         "BAD TYPE: Numeric Expected Point Found."},
        {"empty value", Make<TINumMul>, {Empty(), N(1)}, {}, "BAD TYPE: Numeric Expected NoType Found."},
        {"-(String)", Make<TINumCompl>, {S("x")}, {}, "BAD TYPE: Numeric Expected String Found."},
        {"Rect / 1", Make<TINumDiv>, {R(0, 0, 1, 1), N(1)}, {}, "BAD TYPE: Numeric Expected Rect Found."},
        // strings
        {"ab + cd", Make<TIStrAdd>, {S("ab"), S("cd")}, S("abcd")},
        {"null + x", Make<TIStrAdd>, {S(nullptr), S("x")}, S("x")},
        {"1 + x", Make<TIStrAdd>, {N(1), S("x")}, {}, "BAD TYPE: String Expected Numeric Found."},
        {"abc < abd", Make<TIStrLT>, {S("abc"), S("abd")}, True()},
        {"B < a", Make<TIStrLT>, {S("B"), S("a")}, True()},
        {"\\xE9 > z (unsigned bytes)", Make<TIStrGT>, {S("\xE9t\xE9"), S("z")}, True()},
        {"ab < abc", Make<TIStrLT>, {S("ab"), S("abc")}, True()},
        {"abc >= ab", Make<TIStrGE>, {S("abc"), S("ab")}, True()},
        {"case matters", Make<TIStrEQ>, {S("abc"), S("ABC")}, False()},
        {"empty == null", Make<TIStrEQ>, {S(""), S(nullptr)}, True()},
        {"null <> empty", Make<TIStrNE>, {S(nullptr), S("")}, False()},
        {"null < a", Make<TIStrLT>, {S(nullptr), S("a")}, True()},
        {"null <= null", Make<TIStrLE>, {S(nullptr), S(nullptr)}, True()},
        {"String == Numeric", Make<TIStrEQ>, {S("1"), N(1)}, {}, "BAD TYPE: String Expected Numeric Found."},
        // points: the undefined coordinate stays undefined, reads as -12345 when compared
        {"(1,2) + (U,5)", Make<TIPointAdd>, {P(1, 2), P(U, 5)}, P(U, 7)},
        {"(5,5) - (1,U)", Make<TIPointSub>, {P(5, 5), P(1, U)}, P(4, U)},
        {"(U,U) - (U,U)", Make<TIPointSub>, {P(U, U), P(U, U)}, P(U, U)},
        {"-(U,3)", Make<TIPointCompl>, {P(U, 3)}, P(U, -3)},
        {"max + 1 wraps", Make<TIPointAdd>, {P(INT32_MAX, 0), P(1, 0)}, P(INT32_MIN, 0)},
        {"min - 1 wraps", Make<TIPointSub>, {P(INT32_MIN, 0), P(1, 0)}, P(INT32_MAX, 0)},
        {"-(min) wraps", Make<TIPointCompl>, {P(INT32_MIN, 7)}, P(INT32_MIN, -7)},
        {"(U,U) == (U,U)", Make<TIPointEQ>, {P(U, U), P(U, U)}, True()},
        {"(-12345,0) == (U,0)", Make<TIPointEQ>, {P(-12345, 0), P(U, 0)}, True()},
        {"(1,2) <> (1,3)", Make<TIPointNE>, {P(1, 2), P(1, 3)}, True()},
        {"(1,2) <> (1,2)", Make<TIPointNE>, {P(1, 2), P(1, 2)}, False()},
        {"Point + Numeric", Make<TIPointAdd>, {P(1, 2), N(1)}, {}, "BAD TYPE: Point Expected Numeric Found."},
        // generic relations: the right operand must have the left one's kind
        {"Rect == Rect", Make<TIGenericEQ>, {R(0, 0, 10, 20), R(0, 0, 10, 20)}, True()},
        {"Rect <> other Rect", Make<TIGenericNE>, {R(0, 0, 10, 20), R(0, 0, 10, 21)}, True()},
        {"Rect == Flag", Make<TIGenericEQ>, {R(0, 0, 1, 1), F(1)}, {}, "BAD TYPE: Rect Expected Flag Found."},
        {"Flag 5 == Flag 5", Make<TIGenericEQ>, {F(5), F(5)}, True()},
        {"String == String", Make<TIGenericEQ>, {S(""), S(nullptr)}, True()},
        {"NaN == NaN, generic", Make<TIGenericEQ>, {N(kNaN), N(kNaN)}, False()},
        {"empty == empty", Make<TIGenericEQ>, {Empty(), Empty()}, True()},
        {"empty <> Numeric",
         Make<TIGenericNE>,
         {Empty(), N(1)},
         {},
         "BAD TYPE: NoType Expected Numeric Found."},
        // logical operators: both operands are checked; NaN is true
        {"1 OR String", Make<TILogAdd>, {N(1), S("x")}, {}, "BAD TYPE: Numeric Expected String Found."},
        {"0 AND String", Make<TILogMul>, {N(0), S("x")}, {}, "BAD TYPE: Numeric Expected String Found."},
        {"0 OR 0", Make<TILogAdd>, {N(0), N(0)}, False()},
        {"NaN OR 0", Make<TILogAdd>, {N(kNaN), N(0)}, True()},
        {"-0 OR 0", Make<TILogAdd>, {N(-0.0), N(0)}, False()},
        {"2 AND 0", Make<TILogMul>, {N(2), N(0)}, False()},
        {"NaN AND -1", Make<TILogMul>, {N(kNaN), N(-1)}, True()},
        {"NOT 0", Make<TILogCompl>, {N(0)}, True()},
        {"NOT -0", Make<TILogCompl>, {N(-0.0)}, True()},
        {"NOT NaN", Make<TILogCompl>, {N(kNaN)}, False()},
        {"NOT String", Make<TILogCompl>, {S("")}, {}, "BAD TYPE: Numeric Expected String Found."},
        // conversions and the bases a stored method may hold
        {"REF2VALUE of a Rect", Make<TIRef2Value>, {R(1, 2, 3, 4)}, R(1, 2, 3, 4)},
        {"REF2VALUE of an empty value", Make<TIRef2Value>, {Empty()}, Empty()},
        {"unary base, empty", Make<TIUnaryOperator>, {Empty()}, Empty()},
        {"unary base, Numeric",
         Make<TIUnaryOperator>,
         {N(1)},
         {},
         "BAD TYPE: NoType Expected Numeric Found."},
        {"binary base", Make<TIBinaryOperator>, {Empty(), Empty()}, Empty()},
        {"binary base, right Numeric",
         Make<TIBinaryOperator>,
         {Empty(), N(2)},
         {},
         "BAD TYPE: NoType Expected Numeric Found."},
        {"generic base copies the left", Make<TIBinaryGenericOperator>, {S("l"), S("r")}, S("l")},
    };
}

TEST_F(OperatorTest, TableOfOperatorsAndOperands) {
    for (const OpCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TInstruction> op(c.make());
        Outcome out = RunValues(*op, c.operands);
        EXPECT_EQ(out.pc, c.error ? 0 : 1);
        if (c.error) {
            EXPECT_TRUE(out.threw);
            EXPECT_EQ(out.text, c.error);
            EXPECT_FALSE(out.pushed);
        } else {
            EXPECT_FALSE(out.threw) << out.text;
            // Fatal, because without a pushed value the comparison would look at a default result.
            // It ends the whole test, so later rows are not tried.
            ASSERT_TRUE(out.pushed);
            EXPECT_TRUE(SameValue(out.result, c.result));
        }
    }
}

TEST_F(OperatorTest, ConcatenationOfNullStringsIsAnAllocatedEmptyText) {
    TIStrAdd add;
    // The result has to be a real text of length zero although both inputs are null. The string
    // relations count null and empty as equal, so IsNull is asked to tell the two apart.
    Outcome out = RunValues(add, {S(nullptr), S(nullptr)});
    ASSERT_TRUE(out.pushed);
    EXPECT_FALSE(out.result.AsString().IsNull());
    EXPECT_STREQ(out.result.AsText(), "");
}

TEST_F(OperatorTest, BadTypeLeavesTheOtherValuesOnTheStack) {
    // The count is 1 when Run starts, goes to 3 with the operands, and must be back at 1 after the
    // failure.
    prog.Stack().Push(new TValueHandle(N(42))); // below the operator's frame: untouched
    TINumAdd add;
    Outcome out = RunValues(add, {S("a"), N(1)});
    EXPECT_TRUE(out.threw);
    ASSERT_EQ(prog.Stack().Count(), 1);
    EXPECT_EQ(prog.Stack().Top()->AsNumeric(), 42);
}

TEST_F(OperatorTest, OperatorsNeverPopBelowTheirFrame) {
    TINumAdd add;
    // The first pop takes the single operand and the frame then holds 0, so the second pop is
    // refused. That is the 0 in the message; the 1 is how many entries were asked for.
    Outcome out = RunValues(add, {N(1)}); // only one operand in the frame
    EXPECT_TRUE(out.threw);
    EXPECT_EQ(out.text, "malformed QDF: TINumAdd pops 1 entries from a method frame holding 0");
}

// Assignments write through a reference (as PUSH LOCAL gives one) and push nothing.
struct AssignCase {
    const char* what;
    TInstruction* (*make)();
    TValue variable; // the variable before
    TValue right;    // pushed as an owned value
    // For the error cases this equals variable: a refused assignment must leave the old value in
    // place.
    TValue after;    // the variable after
    const char* error = nullptr;
};

TEST_F(OperatorTest, AssignmentsThroughAReference) {
    // The generic assignment takes the expected kind from the variable, so Flag := Numeric expects
    // Flag; the typed ones expect their own kind, whether the variable or the new value is the
    // wrong one.
    const AssignCase cases[] = {
        {"number", Make<TINumAssign>, N(1), N(-0.0), N(-0.0)},
        {"string", Make<TIStrAssign>, S("old"), S("new"), S("new")},
        {"point", Make<TIPointAssign>, P(1, 2), P(U, 4), P(U, 4)},
        {"generic Rect", Make<TIGenericAssign>, R(0, 0, 1, 1), R(5, 6, 7, 8), R(5, 6, 7, 8)},
        {"generic empty := empty", Make<TIGenericAssign>, Empty(), Empty(), Empty()},
        {"number into a String", Make<TINumAssign>, S("s"), N(1), S("s"),
         "BAD TYPE: Numeric Expected String Found."},
        {"string := Numeric", Make<TIStrAssign>, S("s"), N(1), S("s"),
         "BAD TYPE: String Expected Numeric Found."},
        {"generic Flag := Numeric", Make<TIGenericAssign>, F(1), N(1), F(1),
         "BAD TYPE: Flag Expected Numeric Found."},
    };
    for (const AssignCase& c : cases) {
        SCOPED_TRACE(c.what);
        TValue variable = c.variable;
        std::unique_ptr<TInstruction> op(c.make());
        // Variable first, value second: the left handle refers to the local variable and does not
        // own it, the right one owns its value.
        Outcome out = Run(*op, {new TValueHandle(&variable, false), new TValueHandle(c.right)});
        EXPECT_FALSE(out.pushed);
        EXPECT_EQ(out.threw, c.error != nullptr) << out.text;
        if (c.error) {
            EXPECT_EQ(out.text, c.error);
        }
        EXPECT_TRUE(SameValue(variable, c.after));
    }
}

TEST_F(OperatorTest, StringAssignmentKeepsANullTextNull) {
    // The variable starts with a text, so a null afterwards can come only from the assignment.
    TValue variable = S("x");
    TIStrAssign op;
    Run(op, {new TValueHandle(&variable, false), new TValueHandle(S(nullptr))});
    EXPECT_TRUE(variable.AsString().IsNull());
}

// x := x with both operands referring to the variable keeps x, for the generic assignment as well
// (copying the right payload before freeing the left one).
TEST_F(OperatorTest, SelfAssignmentKeepsTheValue) {
    const struct {
        TInstruction* (*make)();
        TValue x;
    } cases[] = {
        {Make<TINumAssign>, N(4.5)},           {Make<TIStrAssign>, S("abc")},
        {Make<TIPointAssign>, P(U, 9)},        {Make<TIGenericAssign>, R(1, 2, 3, 4)},
        {Make<TIGenericAssign>, S("generic")}, {Make<TIGenericAssign>, N(kNaN)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        TValue x = c.x;
        std::unique_ptr<TInstruction> op(c.make());
        Outcome out = Run(*op, {new TValueHandle(&x, false), new TValueHandle(&x, false)});
        EXPECT_FALSE(out.threw) << out.text;
        // SameValue rather than a plain comparison, as one row holds NaN, which would not equal
        // itself.
        EXPECT_TRUE(SameValue(x, c.x));
    }
}

TEST_F(OperatorTest, Ref2ValueCopyIsNotChangedByLaterAssignments) {
    TValue x = N(1);
    TIRef2Value ref;
    // REF2VALUE turns the reference into an owned value, which Run checks by its mode; x then goes
    // from 1 to 2 while the result stays 1.
    Outcome out = Run(ref, {new TValueHandle(&x, false)});
    ASSERT_TRUE(out.pushed);
    TINumAssign assign;
    Run(assign, {new TValueHandle(&x, false), new TValueHandle(N(2))});
    EXPECT_EQ(x.AsNumeric(), 2);
    EXPECT_EQ(out.result.AsNumeric(), 1);
}

TEST_F(OperatorTest, ReferredOperandsAreLeftToTheirOwner) {
    TValue l = N(3), r = N(4);
    TINumMul mul;
    // l and r are local variables, so getting rid of either handle must not free the value it
    // refers to.
    Outcome out = Run(mul, {new TValueHandle(&l, false), new TValueHandle(&r, false)});
    EXPECT_TRUE(SameValue(out.result, N(12)));
    EXPECT_EQ(l.AsNumeric(), 3); // still alive and unchanged (ASan would see a double free otherwise)
    EXPECT_EQ(r.AsNumeric(), 4);
}

TEST_F(OperatorTest, UndefinedOperandHandlesCountAsNoType) {
    TINumAdd add;
    // A handle built without arguments has no value behind it and is treated like an empty value,
    // so the addition complains about NoType on the left.
    Outcome out = Run(add, {new TValueHandle(), new TValueHandle(N(1))});
    EXPECT_EQ(out.text, "BAD TYPE: Numeric Expected NoType Found.");
    TIGenericEQ eq;
    // Both sides count as NoType, so the kinds agree and the result is True, as in the "empty ==
    // empty" row.
    out = Run(eq, {new TValueHandle(), new TValueHandle()});
    EXPECT_TRUE(SameValue(out.result, True()));
    TIGenericAssign assign; // nothing to assign into: nothing happens
    out = Run(assign, {new TValueHandle(), new TValueHandle()});
    EXPECT_FALSE(out.threw) << out.text;
}

// The class id, not the stored name, decides what an instruction does.
TEST_F(OperatorTest, StringAssignmentStoredWithTheNumericTextRunsAsStringAssignment) {
    std::vector<uint8_t> bytes;
    {
        TIStrAssign stored;
        TMemoryOStream out;
        ASSERT_EQ(stored.Store(out), 0);
        bytes = out.Bytes();
    }
    TMemoryIStream in(bytes);
    // The reader makes the class that the stored id stands for; the code here knows it just as a
    // TInstruction.
    std::unique_ptr<TInstruction> op = ReadObjectAs<TInstruction>(TInstruction::RttisEntry(), in);
    EXPECT_STREQ(op->Name(), "[:= (NUMERIC)]");
    TValue variable = S("before");
    // String operands decide it: TINumAssign would end in BAD TYPE here, as the "number into a
    // String" case shows.
    Outcome out = Run(*op, {new TValueHandle(&variable, false), new TValueHandle(S("after"))});
    EXPECT_FALSE(out.threw) << out.text;
    EXPECT_STREQ(variable.AsText(), "after");
}

} // namespace
