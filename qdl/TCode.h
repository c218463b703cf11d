// Code objects: TCodeBase (a method body), TCode (a compiled QDL method with the machine loop),
// TCodeTable (the methods of a class or port).
//
// Contract:
// - A code object is owned by the list that holds it and lives as long as it.
// - TCode::Execute runs the method on the caller's node: a new environment (same node, port and canvas;
//   pc 0; base[Object] the stack count), the locals instantiated and bound with locality Object, then the
//   fetch-execute loop until done, then the locals' slots popped. The loop rejects a pc outside the
//   instruction table (TExMalformedQdf) and a call nesting deeper than MaxCallDepth
//   (TExQdlRuntimeError). Whether the method returns or an exception leaves it, the node's stack is cut
//   back to the frame base (every entry above it deleted once), so no abandoned frame survives. The loop
//   polls the abort hook once per instruction (QdlAbort.h). Untraced, the method runs in
//   TQdlFastPath::Run (QdlFastPath.h), which does exactly what the instructions' Execute and Next would
//   do, and hands every instruction it does not take back to RunInstruction. A method's instructions and
//   variables must not be changed while QDL code runs, nor while a TQdlFrozenCode lives (the fast path
//   reads them once per epoch).
// - With the QDL trace on, the loop writes the "New environment at: " line whenever pc is 0 and one line
//   per instruction (QdlTrace.h).
// - Records: TCodeBase = head + locals table; TCode = head, locals, u32 count + tagged instructions,
//   int32 level, int32 (default -1), int32 (default 2). Load throws on damaged records (TExMalformedQdf
//   or the registry's errors); Save returns 0 or -1.
// - TCodeTable::Find compares names exactly; the greatest level wins (unsigned comparison, so -1 is the
//   greatest), the later entry on equal levels.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/TRttisClass.h"
#include "qdl/QdlFastPath.h"
#include "qdl/TInstruction.h"
#include "qdl/TNamedObj.h"
#include "qdl/TOwnedList.h"
#include "qdl/TVarTable.h"

class TCode;
class TEnvironment;

class TCodeBase : public TNamedObj, public TRttisObject {
public:
    TLocalVarTable locals;

    TCodeBase() = default;
    explicit TCodeBase(const char* n) : TNamedObj(n) {}
    TCodeBase(const TCodeBase&) = default;
    ~TCodeBase() override = default;

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    virtual int Store(TSimpleOStream& out) const;
    virtual TCodeBase* Clone() const { return nullptr; }
    virtual int Save(TSimpleOStream& out) const;
    virtual void Load(TSimpleIStream& in);
    virtual void Execute(TEnvironment& caller) = 0;
    virtual void Print(std::ostream& os) const;
    // This method when it is a TCode (or derived), else null: asked on every call, so no dynamic_cast.
    virtual const TCode* AsCode() const { return nullptr; }
};

class TCode : public TCodeBase {
public:
    // Deeper nesting of QDL calls is refused instead of overflowing the native stack.
    static constexpr int32_t MaxCallDepth = 256;

    TInstructionTable instructions;
    int32_t level = 0;
    int32_t extra1 = -1; // carried, not interpreted
    int32_t extra2 = 2;  // carried, not interpreted

    TCode() = default;
    explicit TCode(const char* n) : TCodeBase(n) {}
    TCode(const TCode& other); // deep copy: instructions cloned

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    TCodeBase* Clone() const override { return new TCode(*this); }
    int Save(TSimpleOStream& out) const override;
    void Load(TSimpleIStream& in) override;
    void Execute(TEnvironment& caller) override;
    void Print(std::ostream& os) const override;
    const TCode* AsCode() const final { return this; }

    // How many QDL method calls are running now (process-wide): TCode::Execute calls and the calls the
    // fast path runs in frames of its own.
    static int32_t CallDepth();
    // One turn of the machine's loop for the instruction at env.pc of env.code: the pc check
    // (TExMalformedQdf), then with the QDL trace on its trace lines and the abort poll, else the abort
    // poll and TQdlFastPath::Step; then, unless Step took it, the instruction's Execute and Next.
    static void RunInstruction(TEnvironment& env);

private:
    friend class TQdlFastPath; // counts the calls it runs itself, and keeps decoded_
    static int32_t& CallDepthCounter() { return callDepth_; }
    static inline int32_t callDepth_ = 0;

    TQdlDecodedCode decoded_; // the fast path's reading of the method (not copied)
};

// The methods of a node class or port; owns them.
class TCodeTable : public TOwnedList<TCode> {
public:
    TCodeTable() = default;
    TCodeTable(const TCodeTable& other) { AppendCopies(other); } // deep: instructions cloned

    TCode* Find(const char* name) const;

    // u32 count, then count TCode records (untagged).
    int Save(TSimpleOStream& out) const;
    // Replaces the content.
    void Load(TSimpleIStream& in);
};
