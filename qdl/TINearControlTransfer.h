// The jump instructions: an offset counted in instructions from the instruction after the jump.
//
// Contract:
// - Execute does nothing; Next sets pc. TIJump: pc + 1 + offset (offset 0 continues, -1 repeats the jump).
//   TIJCond: pc + 1, plus the offset when Test says so. pc arithmetic wraps through uint32; the machine
//   rejects a pc outside the method before the next fetch.
// - Test pops the tested value in every case (taken or not), and before any exception leaves: it must be
//   a Numeric (TExCastError otherwise). TIJZero jumps on 0.0 and -0.0; TIJNotZero on anything else, NaN
//   included. The base TIJCond (never created) does not jump and pops nothing.
// - Record after the head: int32 offset.
#pragma once

#include <cstdint>

#include "qdl/InstructionDecl.h"
#include "qdl/TInstruction.h"

class TINearControlTransfer : public TInstruction {
    QDL_ABSTRACT_BODY(TINearControlTransfer)
    int32_t offset = 0; // always read from the record
    int Save(TSimpleOStream& out) const override;
    void Load(TSimpleIStream& in) override;
};

class TIJump : public TINearControlTransfer {
    QDL_INSTRUCTION_BODY(TIJump)
    void Execute(TEnvironment& env) override {}
    void Next(TEnvironment& env) override;
};

class TIJCond : public TINearControlTransfer {
    QDL_ABSTRACT_BODY(TIJCond)
    void Execute(TEnvironment& env) override {}
    void Next(TEnvironment& env) override;
    virtual bool Test(TEnvironment& env) { return false; }
};

class TIJZero : public TIJCond {
    QDL_INSTRUCTION_BODY(TIJZero)
    bool Test(TEnvironment& env) override;
};

class TIJNotZero : public TIJCond {
    QDL_INSTRUCTION_BODY(TIJNotZero)
    bool Test(TEnvironment& env) override;
};
