// The operators of the QDL machine: 29 binary and 4 unary instructions, and TExBadType.
//
// Contract:
// - A binary operator pops the right operand, then the left one (both are off the stack from then on and
//   are deleted when it ends, whatever happens; a referred value is left to its owner), checks the left
//   one against OperandType and then the right one, and pushes what Operate returns (the assignments
//   return nothing). A generic operator checks only the right operand, against the left one's kind. A
//   unary operator pops, checks and pushes the same way. Every operator moves pc on by one.
// - CheckOperandType: AnyType accepts everything; otherwise the kind of the handle's value (NoType for a
//   handle without value or a value without payload) must equal the expected kind, else TExBadType
//   ("BAD TYPE: Numeric Expected String Found."): with both operands wrong it names the left one.
// - Results are new owned values; truth values are the Numerics 1.0 and 0.0. Numeric arithmetic is
//   plain IEEE (division by zero gives an infinity or NaN, never a failure); string relations compare
//   unsigned bytes (a null string reads as empty); point arithmetic keeps an undefined coordinate
//   undefined and wraps through uint32; point equality reads an undefined coordinate as -12345.
// - Assignments write into the left operand's value (normally a reference to a variable). Each takes the
//   right operand's content before it replaces the left payload, so x := x keeps x for every kind, the
//   generic assignment included. A left operand without value has nothing to assign to: nothing happens.
// - The operator classes are declared from qdl/Instructions.def; their Operate bodies are in
//   TIOperator.cpp. The bases (only a stored method holds them) expect NoType and push a copy of their
//   (left) operand handle.
#pragma once

#include <ostream>

#include "core/TExBase.h"
#include "core/TStr.h"
#include "qdl/InstructionDecl.h"
#include "qdl/TEnum.h"
#include "qdl/TInstruction.h"

class TValue;
class TValueHandle;

class TExBadType : public TExBase {
public:
    TExBadType(const char* expected, const char* found) : TExBase(""), expected(expected), found(found) {}
    // "BAD TYPE: " message expected " Expected " found " Found."
    std::ostream& Print(std::ostream& os) const override;

    TStr expected;
    TStr found;
};

// Returns when the operand may be used where kind expected is; else throws TExBadType.
void CheckOperandType(BasicType expected, const TValueHandle& operand);

// What the generic assignment and comparisons do to their operands' values (null: an operand without
// value), for their Operate and for the machine's fast path. QdlGenericAssign replaces target's payload by a
// copy of source's (nothing to assign to without a target); QdlSameValue: two empty values are equal.
void QdlGenericAssign(TValue* target, const TValue* source);
bool QdlSameValue(const TValue* l, const TValue* r);

class TIOperator : public TInstruction {
    QDL_ABSTRACT_BODY(TIOperator)
};

class TIUnaryOperator : public TIOperator {
    QDL_INSTRUCTION_BODY(TIUnaryOperator)
    void Execute(TEnvironment& env) override;
    // A new handle to push (owned by the caller), or null.
    virtual TValueHandle* Operate(TValueHandle& operand);
    virtual BasicType OperandType() const { return BasicType::NoType; }
};

class TIBinaryOperator : public TIOperator {
    QDL_INSTRUCTION_BODY(TIBinaryOperator)
    void Execute(TEnvironment& env) override;
    // A new handle to push (owned by the caller), or null.
    virtual TValueHandle* Operate(TValueHandle& left, TValueHandle& right);
    virtual BasicType OperandType() const { return BasicType::NoType; }
};

class TIBinaryGenericOperator : public TIBinaryOperator {
    QDL_INSTRUCTION_BODY(TIBinaryGenericOperator)
    void Execute(TEnvironment& env) override;
};

#define QDL_UNARY(Class, Text, Kind)                                                                         \
    class Class : public TIUnaryOperator {                                                                   \
        QDL_INSTRUCTION_BODY(Class)                                                                          \
        TValueHandle* Operate(TValueHandle& x) override;                                                     \
        BasicType OperandType() const override { return BasicType::Kind; }                                   \
    };
#define QDL_BINARY(Class, Text, Kind)                                                                        \
    class Class : public TIBinaryOperator {                                                                  \
        QDL_INSTRUCTION_BODY(Class)                                                                          \
        TValueHandle* Operate(TValueHandle& left, TValueHandle& right) override;                             \
        BasicType OperandType() const override { return BasicType::Kind; }                                   \
    };
#define QDL_GENERIC(Class, Text)                                                                             \
    class Class : public TIBinaryGenericOperator {                                                           \
        QDL_INSTRUCTION_BODY(Class)                                                                          \
        TValueHandle* Operate(TValueHandle& left, TValueHandle& right) override;                             \
    };
// Only the operators: the classes above and the other families are declared by hand.
#define QDL_CLASS(Class, Base, Text)
#include "qdl/Instructions.def"
