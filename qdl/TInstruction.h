// TInstruction: the base of the QDL machine's instructions, and TInstructionTable, a method's body.
//
// Contract:
// - An instruction is stateless while it runs: pc, the done flag and the stack belong to the environment
//   and the node, so one instruction object serves every node and every recursive call.
// - The machine (TCode::Execute) calls Execute and then Next for the instruction at pc until done is set.
//   Next moves pc; the default adds 1 (wrapping through uint32, never signed overflow). A pc outside the
//   table is rejected by the machine before any fetch.
// - Persistence: the record is the head (name, tag pair) followed by the class's own fields. Store writes
//   the tagged form (class id, then Save) through the object's own registry entry. Load replaces the
//   name, the tag pair and the own fields and throws TExMalformedQdf when the record is cut short; Save
//   returns 0, or -1 when the stream failed.
// - The instruction classes themselves are listed in qdl/Instructions.def; this header holds only the
//   root of the tree and the table. Their registration function RegisterInstructionClasses() is called
//   by RegisterQdlClasses().
#pragma once

#include <cstdint>

#include "core/TRttisClass.h"
#include "qdl/TNamedObj.h"
#include "qdl/TOwnedList.h"

class TEnvironment;

// The instructions the machine's fast path (QdlFastPath.h) runs without virtual calls; Other for every
// other class. Each creatable class sets its own in its constructor, so a subclass never inherits its
// base's.
enum class QdlOp : uint8_t {
    Other,
    PushLocal,
    PushObject,
    PushImmediate,
    Pop,
    Jump,
    JZero,
    JNotZero,
    Return,
    UserCall,
    PortUserCall,
    NumAdd,
    NumSub,
    NumMul,
    NumDiv,
    NumAssign,
    NumLT,
    NumLE,
    NumGT,
    NumGE,
    NumNE,
    NumEQ,
    LogAdd,
    LogMul,
    GenericAssign,
    GenericNE,
    GenericEQ,
};

class TInstruction : public TNamedObj, public TRttisObject {
public:
    TInstruction() = default;
    explicit TInstruction(const char* text) : TNamedObj(text) {}
    ~TInstruction() override = default;

    // The registry entry of the root of the instruction tree ("TInstruction", no parent).
    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    // The tagged form: class id, then Save. 0, or -1 when the stream failed.
    virtual int Store(TSimpleOStream& out) const;
    // A new instruction of the same class and content; abstract classes return null.
    virtual TInstruction* Clone() const { return nullptr; }
    virtual int Save(TSimpleOStream& out) const;
    virtual void Load(TSimpleIStream& in);
    virtual void Execute(TEnvironment& env) = 0;
    virtual void Next(TEnvironment& env);

    QdlOp Op() const { return op_; }

protected:
    QdlOp op_ = QdlOp::Other;
};

// The instructions of one method, executed by index from 0. Owns its instructions.
class TInstructionTable : public TOwnedList<TInstruction> {
public:
    TInstructionTable() = default;

    // Unchecked, for the machine's fetch: 0 <= i < Count().
    TInstruction* operator[](int32_t i) const { return items_[static_cast<size_t>(i)]; }
    // Deletes this table's instructions, then appends a Clone of each of other's, in order; an
    // instruction that cannot be cloned throws TExMalformedQdf (after the table has been cleared).
    void Assign(const TInstructionTable& other);

    // u32 count, then count tagged instructions (any class registered below "TInstruction").
    int Save(TSimpleOStream& out) const;
    // Replaces the content. Throws TExMalformedQdf for a cut record and the registry's exceptions for an
    // unknown class id, a class that is not an instruction or one that cannot be created (abstract).
    void Load(TSimpleIStream& in);
};

// Defined with the instruction classes; registers every one of them.
void RegisterInstructionClasses();
