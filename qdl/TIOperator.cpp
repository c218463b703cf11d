/*
 * Executes the QDL operators on the running node's value stack. The three Execute bases pop the
 * operands, check their kinds and call the virtual Operate, which returns a new handle to push or
 * null for nothing. Arithmetic and relations return owned values, with truth expressed as Numeric
 * 1.0 or 0.0; assignments write through the left handle and return null. Popped operands are held
 * by unique_ptr, so they are deleted on every way out, including a failed kind check.
 */
#include "qdl/TIOperator.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "qdl/QdlArithmetic.h"
#include "qdl/QdlOperands.h"
#include "qdl/TEnvironment.h"
#include "qdl/TValue.h"

std::ostream& TExBadType::Print(std::ostream& os) const {
    return os << "BAD TYPE: " << message_ << expected << " Expected " << found << " Found.";
}

void CheckOperandType(BasicType expected, const TValueHandle& operand) {
    // AnyType switches the check off. Otherwise the kinds must match exactly, with no conversion,
    // so an operand without a value, which counts as NoType, fails where a Numeric is expected.
    if (expected == BasicType::AnyType)
        return;
    const BasicType found = operand.Kind();
    if (found != expected)
        throw TExBadType(BasicTypeName(expected), BasicTypeName(found));
}

// ---- the three executing bases
// ------------------------------------------------------------------------------

void TIUnaryOperator::Execute(TEnvironment& env) {
    std::unique_ptr<TValueHandle> operand = QdlPopOperand(env, *this);
    CheckOperandType(OperandType(), *operand);
    // The operand is off the stack by now and is deleted on return, so the result takes its place.
    // A null result leaves the stack one entry shorter.
    if (TValueHandle* result = Operate(*operand))
        env.Stack().Push(result);
}

TValueHandle* TIUnaryOperator::Operate(TValueHandle& operand) {
    // A new handle is needed because Execute deletes the operand after pushing the result.
    return new TValueHandle(operand);
}

void TIBinaryOperator::Execute(TEnvironment& env) {
    // The right operand was pushed last and so comes off first: for 7 - 2 the first pop yields 2,
    // the second 7. Swapping these lines would reverse subtraction, division and the ordered
    // relations, and make assignments write to the wrong side.
    std::unique_ptr<TValueHandle> right = QdlPopOperand(env, *this);
    std::unique_ptr<TValueHandle> left = QdlPopOperand(env, *this);
    CheckOperandType(OperandType(), *left);
    CheckOperandType(OperandType(), *right);
    if (TValueHandle* result = Operate(*left, *right))
        env.Stack().Push(result);
}

TValueHandle* TIBinaryOperator::Operate(TValueHandle& left, TValueHandle& right) {
    return new TValueHandle(left);
}

void TIBinaryGenericOperator::Execute(TEnvironment& env) {
    std::unique_ptr<TValueHandle> right = QdlPopOperand(env, *this);
    std::unique_ptr<TValueHandle> left = QdlPopOperand(env, *this);
    // There is no fixed operand kind here; the left operand sets what the right one must be. A
    // Numeric left with a String right throws, while two operands without a value pass as NoType.
    CheckOperandType(left->Kind(), *right);
    if (TValueHandle* result = Operate(*left, *right))
        env.Stack().Push(result);
}

// ---- helpers
// --------------------------------------------------------------------------------------------------

namespace {

// The operand kinds are checked before Operate runs, so these never meet another kind.
double Num(TValueHandle& h) {
    return h.AsNumeric();
}
const TStr& Str(TValueHandle& h) {
    // The reference points into the operand's value, so it may be used only while Execute still
    // holds that operand.
    return h.AsString();
}
const TVector& Pt(TValueHandle& h) {
    return h.AsPoint();
}

TValueHandle* Number(double x) {
    return QdlOwned(new TValue(x));
}
TValueHandle* Truth(bool b) {
    // QDL has no separate truth kind, so the result can feed arithmetic, the logical operators and
    // the conditional jumps directly.
    return Number(b ? 1.0 : 0.0);
}
TValueHandle* PointValue(const TVector& p) {
    return QdlOwned(new TValue(p));
}

// The relation of the two texts as unsigned bytes, over their lengths (as TValue equality reads them);
// the null string reads as empty.
int CompareText(const TStr& a, const TStr& b) {
    const int la = a.Length();
    const int lb = b.Length();
    // "ab" against "abc" compares 2 bytes, finds them equal and falls through to the lengths,
    // giving -1. "b" against "abc" is settled by the first byte, giving 1.
    const int common = std::min(la, lb);
    if (common > 0) {
        const int c = std::memcmp(a.c_str(), b.c_str(), static_cast<size_t>(common)); // unsigned bytes
        // memcmp promises only the sign of its result, so it is reduced to -1 or 1 here.
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

bool Truthy(double x) {
    return x != 0.0;
} // NaN is true

} // namespace

// ---- unary operators
// ----------------------------------------------------------------------------------------

TValueHandle* TINumCompl::Operate(TValueHandle& x) {
    return Number(-Num(x));
}
TValueHandle* TIPointCompl::Operate(TValueHandle& x) {
    return PointValue(-Pt(x));
}
TValueHandle* TILogCompl::Operate(TValueHandle& x) {
    // NaN compares unequal to 0.0, so its complement is 0.0, in line with Truthy, which counts NaN
    // as true.
    return Truth(Num(x) == 0.0);
}

TValueHandle* TIRef2Value::Operate(TValueHandle& x) {
    // Building a new TValue detaches the result from the variable: later assignments to the
    // variable do not change it. A handle without a value yields an empty TValue, so the result
    // always has one.
    return QdlOwned(x.Value() ? new TValue(*x.Value()) : new TValue());
}

// ---- numeric arithmetic and assignment
// --------------------------------------------------------------------------

TValueHandle* TINumAdd::Operate(TValueHandle& l, TValueHandle& r) {
    return Number(QdlAdd(Num(l), Num(r)));
}
TValueHandle* TINumSub::Operate(TValueHandle& l, TValueHandle& r) {
    return Number(QdlSub(Num(l), Num(r)));
}
TValueHandle* TINumMul::Operate(TValueHandle& l, TValueHandle& r) {
    return Number(QdlMul(Num(l), Num(r)));
}
TValueHandle* TINumDiv::Operate(TValueHandle& l, TValueHandle& r) {
    return Number(QdlDiv(Num(l), Num(r)));
}

TValueHandle* TINumAssign::Operate(TValueHandle& l, TValueHandle& r) {
    // The number is read out before the write, as both handles may refer to the same variable. The
    // write reaches a variable only when the left handle is a reference; an owned left value is
    // deleted with its handle.
    const double content = Num(r);
    l.Value()->SetNumeric(content);
    return nullptr;
}

// ---- strings
// ----------------------------------------------------------------------------------------------------

TValueHandle* TIStrAdd::Operate(TValueHandle& l, TValueHandle& r) {
    const TStr& a = Str(l);
    const TStr& b = Str(r);
    const int la = a.Length();
    const int lb = b.Length();
    // Summed in 64 bits because two int lengths can exceed the int range: two texts of
    // 1,500,000,000 bytes give 3,000,000,000, above the limit of 2,147,483,135, and are refused
    // before anything is allocated.
    if (int64_t(la) + lb > INT32_MAX - 512)
        throw std::bad_alloc();
    // Built in the result's own payload: one pass over each operand. Capacity la + lb + 1, allocated even
    // for two null strings (their sum is "").
    TStr text;
    char* out = text.GetBuffer(la + lb);
    std::memcpy(out, a.c_str(), static_cast<size_t>(la));
    std::memcpy(out + la, b.c_str(), static_cast<size_t>(lb));
    // For "ab" and "cde" the copies fill bytes 0 to 1 and 2 to 4, and the terminator goes to byte
    // 5.
    out[la + lb] = 0;
    // Held by unique_ptr until the text is in place, so an exception before release does not leak
    // the value.
    auto value = std::make_unique<TValue>();
    value->SetString(std::move(text));
    return QdlOwned(value.release());
}

TValueHandle* TIStrAssign::Operate(TValueHandle& l, TValueHandle& r) {
    TStr content;
    // The separate copy leaves the source intact when it is moved into the target, and keeps
    // self-assignment through two references correct.
    content = Str(r); // assignment keeps a null text null
    l.Value()->SetString(std::move(content));
    return nullptr;
}

// ---- points
// -------------------------------------------------------------------------------------------------------

TValueHandle* TIPointAdd::Operate(TValueHandle& l, TValueHandle& r) {
    return PointValue(Pt(l) + Pt(r));
}
TValueHandle* TIPointSub::Operate(TValueHandle& l, TValueHandle& r) {
    return PointValue(Pt(l) - Pt(r));
}

TValueHandle* TIPointAssign::Operate(TValueHandle& l, TValueHandle& r) {
    const TVector content = Pt(r);
    l.Value()->SetPoint(content);
    return nullptr;
}

// ---- generic operators
// --------------------------------------------------------------------------------------------

void QdlGenericAssign(TValue* target, const TValue* source) {
    // TValue::Assign copies the right payload before it frees the left one (and does nothing when both are
    // the same value), so x := x through two references keeps x.
    if (target) {
        // A missing source empties the target, just as assigning an empty value would. A missing
        // target has nowhere to store anything, so the assignment has no effect.
        if (source)
            target->Assign(*source);
        else
            target->Clear();
    }
}

bool QdlSameValue(const TValue* l, const TValue* r) {
    // One shared empty value stands in for a missing one, so two missing values are equal and a
    // missing value equals an empty one.
    static const TValue empty;
    return (l ? *l : empty).Equals(r ? *r : empty);
}

TValueHandle* TIGenericAssign::Operate(TValueHandle& l, TValueHandle& r) {
    QdlGenericAssign(l.Value(), r.Value());
    return nullptr;
}

TValueHandle* TIGenericNE::Operate(TValueHandle& l, TValueHandle& r) {
    return Truth(!QdlSameValue(l.Value(), r.Value()));
}
TValueHandle* TIGenericEQ::Operate(TValueHandle& l, TValueHandle& r) {
    return Truth(QdlSameValue(l.Value(), r.Value()));
}

// ---- relations
// ------------------------------------------------------------------------------------------------------

TValueHandle* TINumLT::Operate(TValueHandle& l, TValueHandle& r) {
    // As usual for doubles, a NaN operand makes this and the other numeric relations false, except
    // TINumNE, which is then true.
    return Truth(Num(l) < Num(r));
}
TValueHandle* TINumLE::Operate(TValueHandle& l, TValueHandle& r) {
    return Truth(Num(l) <= Num(r));
}
TValueHandle* TINumGT::Operate(TValueHandle& l, TValueHandle& r) {
    return Truth(Num(l) > Num(r));
}
TValueHandle* TINumGE::Operate(TValueHandle& l, TValueHandle& r) {
    return Truth(Num(l) >= Num(r));
}
TValueHandle* TINumNE::Operate(TValueHandle& l, TValueHandle& r) {
    return Truth(Num(l) != Num(r));
}
TValueHandle* TINumEQ::Operate(TValueHandle& l, TValueHandle& r) {
    return Truth(Num(l) == Num(r));
}

TValueHandle* TIStrLT::Operate(TValueHandle& l, TValueHandle& r) {
    // The order is by bytes, not by number or alphabet: "10" is less than "9" because '1' is 49
    // and '9' is 57, and "B" comes before "a".
    return Truth(CompareText(Str(l), Str(r)) < 0);
}
TValueHandle* TIStrLE::Operate(TValueHandle& l, TValueHandle& r) {
    return Truth(CompareText(Str(l), Str(r)) <= 0);
}
TValueHandle* TIStrGT::Operate(TValueHandle& l, TValueHandle& r) {
    return Truth(CompareText(Str(l), Str(r)) > 0);
}
TValueHandle* TIStrGE::Operate(TValueHandle& l, TValueHandle& r) {
    return Truth(CompareText(Str(l), Str(r)) >= 0);
}
TValueHandle* TIStrNE::Operate(TValueHandle& l, TValueHandle& r) {
    return Truth(CompareText(Str(l), Str(r)) != 0);
}
TValueHandle* TIStrEQ::Operate(TValueHandle& l, TValueHandle& r) {
    return Truth(CompareText(Str(l), Str(r)) == 0);
}

TValueHandle* TIPointNE::Operate(TValueHandle& l, TValueHandle& r) {
    // Defined as the negation of TVector's ==, so for the same two points exactly one of TIPointNE
    // and TIPointEQ is true.
    return Truth(!(Pt(l) == Pt(r)));
}
TValueHandle* TIPointEQ::Operate(TValueHandle& l, TValueHandle& r) {
    return Truth(Pt(l) == Pt(r));
}

// ---- logical operators (both operands were popped and checked; the right one decides only when needed)
// ---------

TValueHandle* TILogAdd::Operate(TValueHandle& l, TValueHandle& r) {
    // The result is reduced to 1.0 or 0.0 and is not one of the operands: 5 or 0 gives 1.0, not 5.
    return Truth(Truthy(Num(l)) || Truthy(Num(r)));
}
TValueHandle* TILogMul::Operate(TValueHandle& l, TValueHandle& r) {
    // 5 and 2 give 1.0, and so do NaN and 2; a 0.0 or -0.0 on either side gives 0.0.
    return Truth(Truthy(Num(l)) && Truthy(Num(r)));
}
