// The data-transfer instructions: pushes onto and pops from the running node's value stack.
//
// Contract:
// - TIPush::Execute pushes what Value returns (a new handle the stack then owns); a class without a
//   value of its own (the bases TIPush and TIPushVar, which only a stored method can hold) pushes nothing.
// - TIPushLocal and TIPushObject push a reference (mode 2) to a variable's value: assignments through it
//   change the variable, popping it leaves the variable alone. The variable is the one at the stored
//   index of the running method's locals (locality Object) or of the node's class variables (locality
//   Global); an index that names no valued variable throws TExMalformedQdf. A variable whose stack entry
//   holds no value pushes an undefined handle (it counts as NoType).
// - TIPushImmediate owns its constant and pushes a copy: a deep copy of an owned value, so running code
//   never changes the constant; a constant without value pushes an undefined handle.
// - TIPop deletes the top n entries; it never takes entries below its method's frame (QdlOperands.h).
// - Records after the head: TIPushVar and its subclasses an int32 variable index; TIPop an int32 count;
//   TIPushImmediate a mode byte and, for mode 1 only, a value record (any other mode reads as undefined).
#pragma once

#include <cstdint>

#include "qdl/InstructionDecl.h"
#include "qdl/TInstruction.h"
#include "qdl/TValue.h"

class TIDataTransfer : public TInstruction {
    QDL_ABSTRACT_BODY(TIDataTransfer)
    // A new handle to push, owned by the caller; the base has none.
    virtual TValueHandle* Value(TEnvironment& env) { return nullptr; }
};

class TIPush : public TIDataTransfer {
    QDL_INSTRUCTION_BODY(TIPush)
    void Execute(TEnvironment& env) override;
};

class TIPushVar : public TIPush {
    QDL_INSTRUCTION_BODY(TIPushVar)
    int32_t variableIndex = -1;
    int Save(TSimpleOStream& out) const override;
    void Load(TSimpleIStream& in) override;
};

class TIPushLocal : public TIPushVar {
    QDL_INSTRUCTION_BODY(TIPushLocal)
    TValueHandle* Value(TEnvironment& env) override;
};

class TIPushObject : public TIPushVar {
    QDL_INSTRUCTION_BODY(TIPushObject)
    TValueHandle* Value(TEnvironment& env) override;
};

class TIPushImmediate : public TIPush {
    QDL_INSTRUCTION_BODY(TIPushImmediate)
    TValueHandle constant; // undefined in a new instruction
    TValueHandle* Value(TEnvironment& env) override;
    int Save(TSimpleOStream& out) const override;
    void Load(TSimpleIStream& in) override;
};

class TIPop : public TIDataTransfer {
    QDL_INSTRUCTION_BODY(TIPop)
    int32_t count = 0; // always read from the record
    void Execute(TEnvironment& env) override;
    int Save(TSimpleOStream& out) const override;
    void Load(TSimpleIStream& in) override;
};
