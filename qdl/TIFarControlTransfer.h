// The call instructions and RETURN.
//
// Contract (calling convention): before a call the compiled code has pushed the result slot (when the
// callee returns a value) and then the k arguments in order. A call
//   1. resolves the callee and checks it against the stack: a QDL method must declare exactly k
//      parameters, and the running frame must hold the k arguments (plus the result slot when the callee
//      returns a value); otherwise TExQdlCallTooManyPar, before anything is pushed;
//   2. pushes k as an owned Numeric (TIFarControlTransfer::Execute, which the base class stops at);
//   3. runs the callee with the caller's environment (a TCode opens its own frame on the same node with
//      the caller's port and canvas; a TSystemCode runs its handler, which reads through TSysCallArgs);
//   4. pops the count, which must still be a Numeric (TExCastError, after it has been popped), and then
//      exactly k entries: the instruction's own k, whatever the callee did to its argument-count
//      variable. The result slot stays on top.
// - Callee resolution: TIUserCall through entry f of the node class's user-method table, TIPortUserCall
//   through that of the instruction's port p (the callee still runs with the caller's port index),
//   TISystemCall and TIPortSystemCall through entry f of the class's or port p's system-method table.
//   Indexes are checked by the tables (TExMalformedQdf).
// - A failure inside the callee passes through unchanged; the frames unwinding above clean the stack.
// - Records after the head: int32 function index, int32 argument count; the port variants add int32 port.
#pragma once

#include <cstdint>

#include "qdl/InstructionDecl.h"
#include "qdl/TInstruction.h"

class TCodeBase;

class TIFarControlTransfer : public TInstruction {
    QDL_INSTRUCTION_BODY(TIFarControlTransfer)
    int32_t functionIndex = -1;
    int32_t argumentCount = 0; // always read from the record
    // Pushes the argument count.
    void Execute(TEnvironment& env) override;
    int Save(TSimpleOStream& out) const override;
    void Load(TSimpleIStream& in) override;

protected:
    // Steps 1 to 4 of the contract for a resolved callee.
    void Call(TEnvironment& env, TCodeBase& callee);
};

class TIUserCall : public TIFarControlTransfer {
    QDL_INSTRUCTION_BODY(TIUserCall)
    void Execute(TEnvironment& env) override;
    // Nothing here; TIPortUserCall sets its port.
    virtual void SetPort(int32_t port) {}
};

class TIPortUserCall : public TIUserCall {
    QDL_INSTRUCTION_BODY(TIPortUserCall)
    int32_t portIndex = -1;
    void Execute(TEnvironment& env) override;
    void SetPort(int32_t port) override { portIndex = port; }
    int Save(TSimpleOStream& out) const override;
    void Load(TSimpleIStream& in) override;
};

class TISystemCall : public TIFarControlTransfer {
    QDL_INSTRUCTION_BODY(TISystemCall)
    void Execute(TEnvironment& env) override;
};

class TIPortSystemCall : public TISystemCall {
    QDL_INSTRUCTION_BODY(TIPortSystemCall)
    int32_t portIndex = -1;
    void Execute(TEnvironment& env) override;
    int Save(TSimpleOStream& out) const override;
    void Load(TSimpleIStream& in) override;
};

// Sets the done flag: the machine stops before the next fetch and removes the method's frame.
class TIReturn : public TInstruction {
    QDL_INSTRUCTION_BODY(TIReturn)
    void Execute(TEnvironment& env) override;
};
