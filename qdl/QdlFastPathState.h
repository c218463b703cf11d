// The fast path's own types (qdl/QdlFastPath.h says what it does): what it reads of a method (TDecoded,
// TFrameInfo), the entries it keeps aside instead of on the stack (TEntry), the frames of the calls it
// runs itself (TFrame, TFrameStack) and the state its steps change (TView), with the stack's rules of
// growth and shrinking that every kept push and removal follows.
//
// Contract: for QdlFastPath.cpp, QdlFastPathRead.cpp and QdlFastPathRun.cpp only. One thread: the kept
// buffer and the frame stack are per thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "qdl/QdlArithmetic.h"
#include "qdl/QdlFastPath.h"
#include "qdl/TCode.h"
#include "qdl/TEnvironment.h"
#include "qdl/TExQdl.h"
#include "qdl/TInstruction.h"
#include "qdl/TValue.h"

namespace qdlfast {

inline int32_t AddPc(int32_t pc, int32_t delta) {
    return static_cast<int32_t>(static_cast<uint32_t>(pc) + static_cast<uint32_t>(delta));
}

// The Numeric binary operators but the assignment: what Compute computes.
inline bool IsNumericOperator(QdlOp op) {
    switch (op) {
    case QdlOp::NumAdd:
    case QdlOp::NumSub:
    case QdlOp::NumMul:
    case QdlOp::NumDiv:
    case QdlOp::NumLT:
    case QdlOp::NumLE:
    case QdlOp::NumGT:
    case QdlOp::NumGE:
    case QdlOp::NumNE:
    case QdlOp::NumEQ:
    case QdlOp::LogAdd:
    case QdlOp::LogMul:
        return true;
    default:
        return false;
    }
}

// The Numeric binary operators but the assignment, as their Operate bodies compute them (the arithmetic of
// QdlArithmetic.h; truth values 1.0 and 0.0; NaN counts as true for OR and AND). False for any other
// instruction.
// Inlined into Run's steps (an out-of-line call per operand cost more than the operation).
[[gnu::always_inline]] inline bool Compute(QdlOp op, double l, double r, double& x) {
    switch (op) {
    case QdlOp::NumAdd:
        x = QdlAdd(l, r);
        return true;
    case QdlOp::NumSub:
        x = QdlSub(l, r);
        return true;
    case QdlOp::NumMul:
        x = QdlMul(l, r);
        return true;
    case QdlOp::NumDiv:
        x = QdlDiv(l, r);
        return true;
    case QdlOp::NumLT:
        x = l < r ? 1.0 : 0.0;
        return true;
    case QdlOp::NumLE:
        x = l <= r ? 1.0 : 0.0;
        return true;
    case QdlOp::NumGT:
        x = l > r ? 1.0 : 0.0;
        return true;
    case QdlOp::NumGE:
        x = l >= r ? 1.0 : 0.0;
        return true;
    case QdlOp::NumNE:
        x = l != r ? 1.0 : 0.0;
        return true;
    case QdlOp::NumEQ:
        x = l == r ? 1.0 : 0.0;
        return true;
    case QdlOp::LogAdd:
        x = l != 0.0 || r != 0.0 ? 1.0 : 0.0; // NaN is true
        return true;
    case QdlOp::LogMul:
        x = l != 0.0 && r != 0.0 ? 1.0 : 0.0;
        return true;
    default:
        return false;
    }
}

constexpr int32_t kMaxCachedInstructions = 4096; // longer methods are left to RunInstruction
constexpr int32_t kMaxExpressionDepth = 8;       // the most entries an expression taken in one step holds
constexpr int32_t kMaxExpressionLength = 64;     // the most instructions one holds

// What Run does at a pc: one instruction, or one of the sequences compiled code makes, taken in one step.
enum class TStep : uint8_t {
    Other,      // left to TCode::RunInstruction
    Push,       // PUSH LOCAL, PUSH GLOBAL, or a Numeric PUSH IMMEDIATE
    PushNumber, // (step only) a Push of a number
    PushLocal,  // (step only) a Push of a local's slot
    Jump,       // JUMP offset
    Branch,     // JUMP-IF-ZERO / -NOT-ZERO offset
    Return,     // RETURN
    Assign,     // [:= (NUMERIC)]
    Binary,     // a Numeric operator op
    Pop,        // POP N (of kept entries, or of the stack's own handles)
    Call,       // CALL [USER] or CALL [USER PORT] of callee
    Generic,    // [:= (GENERIC)], [== (GENERIC)] or [<> (GENERIC)] (op) on two references or copies
    BranchOn,   // an expression, then a conditional jump
    AssignTo,   // a push of the target, an expression, [:= (NUMERIC)]
    PushExpr,   // an expression with an operator (its value stays as one entry)
};

// Where a push finds its value.
enum class TSource : uint8_t {
    Number, // the constant number
    Local,  // the stack entry at the frame's base + index
    Global, // the stack entry at index (a class variable)
    Fixed,  // the value fixed (a constant variable's own; null: an undefined handle)
    Copy,   // a copy of the value fixed (a PUSH IMMEDIATE's own constant, never a Numeric)
};

// A push's operand. Where it reads a value's number (a slot holding a handle, a constant's value), the
// number's address is kept with the generation that found it: it stays valid until code outside the
// fast path runs, a frame opens or closes, or a handle is deleted (each starts a new generation,
// tGeneration). A Number operand's address is its own number, valid in every generation (kAlways).
struct TOperand {
    static constexpr uint64_t kAlways = UINT64_MAX;
    union {
        double number = 0; // Number
        TValue* fixed;     // Fixed
    };
    mutable double* found = nullptr; // the number read at generation stamp
    mutable uint64_t stamp = 0;
    int32_t index = 0;
    TSource source = TSource::Number;
};

// The generation of the numbers operands keep (see TOperand); only ever grows.
extern thread_local uint64_t tGeneration;

} // namespace qdlfast

// One instruction as Run has read it, and the step that begins there. 64 bytes: the table is indexed by a
// shift.
struct alignas(64) TQdlFastPath::TDecoded {
    qdlfast::TStep step = qdlfast::TStep::Other;   // what Run does at this pc
    qdlfast::TStep single = qdlfast::TStep::Other; // what the instruction is on its own
    QdlOp op = QdlOp::Other;                       // Binary: the operator
    bool onZero = false;                           // Branch, BranchOn: jumps when the number is 0
    uint8_t length = 1;                            // how many instructions step covers
    uint8_t ticks = 1;       // BranchOn, AssignTo, PushExpr: instructions run (AssignTo: a JUMP too)
    uint8_t rise = 0;        // BranchOn, AssignTo, PushExpr: the most entries they hold at once
    uint8_t span = 0;        // kStep - rise
    bool chain = false;      // AssignTo: its JUMP goes to a BranchOn, which follows in the same step
    int32_t offset = 0;      // Jump, Branch: the jump's offset; Pop: its count; Call: k
    int32_t next = 0;        // BranchOn, AssignTo, PushExpr: the pc after the step
    int32_t taken = 0;       // BranchOn: the pc after it when it jumps
    qdlfast::TOperand a;     // Push: its operand; AssignTo: the target's
    TCode* callee = nullptr; // Call: the method the node class's tables name
};

// What a call of a method does to the frame it opens (TVarTable::Instantiate, BindAll), when Run can do it
// with entries kept aside: the variables are return, parameters, count, constants, plain valued ones, and
// locals whose default is a number.
struct TQdlFastPath::TFrameInfo {
    bool keepable = false;
    bool returnsValue = false; // the caller must push a result slot
    bool ownsResult = false;   // the TVarReturn's Init makes the result slot (frame index resultIndex) owned
    int32_t resultIndex = 0;
    int32_t params = 0;
    int32_t slots = 0;
    std::vector<std::pair<int32_t, double>> numbers; // locals made owned copies of their default number
};

// An entry Run keeps aside instead of on the stack.
struct TQdlFastPath::TEntry {
    enum Kind : uint8_t {
        Number, // an owned Numeric: number
        Ref,    // a reference to ref (null: an undefined handle)
        To,     // a reference to the value of the Number entry kept at stack position to
        Copy,   // an owned copy of ref (a constant that is no Numeric), made only when pushed as a handle
    };
    double number;
    TValue* ref; // Ref; while Flush runs, also the value it made for a Number entry
    int32_t to;
    Kind kind;
};

// A method running inside Run: its environment (the one of TCode::Execute for the first frame of a Run),
// what Run has read of it, and the call that opened it.
struct TQdlFastPath::TFrame {
    TEnvironment own;  // the environment of a frame Run opened
    TEnvironment* env; // &own, or the environment Run was given
    TDecoded* table;   // null: every instruction goes to RunInstruction
    int32_t count;     // instructions
    int32_t floor;     // base[Object] + the slot count: the method pops only entries above it
    int32_t arguments; // the k of the call that opened the frame
};

// The open frames of all Runs on the thread, at fixed places (an instruction that runs in a frame keeps
// its environment while other Runs open and close frames above it). Every frame is a running QDL call,
// counted by TCode::CallDepth, so there are never more than MaxCallDepth. Plain data (a thread's frames
// are made on its first Run and kept): thread_local objects with destructors cost a guard at every use.
struct TQdlFastPath::TFrameStack {
    static constexpr size_t kMost = TCode::MaxCallDepth + 1;
    TFrame* items;
    size_t count;

    size_t size() const { return count; }
    TFrame& back() { return items[count - 1]; }
    TFrame& emplace_back() {
        TFrame& f = Open();
        f = TFrame{};
        return f;
    }
    void pop_back() { --count; }
    // A frame whose fields the caller sets, every one of them.
    TFrame& Open() {
        if (count == kMost)
            throw TExQdlRuntimeError("QDL method calls nested too deeply");
        if (!items)
            items = new TFrame[kMost]; // kept for the thread's life
        return items[count++];
    }
};

namespace qdlfast {

// The kept entries of the running Run (a Run that starts another, through an instruction it does not
// take, has pushed all of its own before). Plain data, kept for the thread's life (see TFrameStack).
struct TKeptBuffer {
    void* data;
    int32_t capacity;
};
extern thread_local TKeptBuffer tKept;

} // namespace qdlfast

// The state of a Run that its steps read and change: the kept entries and the stack as the general path
// would see it. Loop holds a copy in locals (so that it stays in registers) and writes it back before
// anything out of line reads it.
struct TQdlFastPath::TView {
    TEntry* kept;
    TValueHandle** items; // the stack's array
    int32_t n;            // kept entries: stack positions realCount .. realCount + n - 1
    int32_t realCount;    // the stack's own count
    uint32_t capacity;    // the capacity the general path would have
    uint32_t countdown;   // QdlAbortCountdown as the general path would have it
    int32_t keptCapacity;
    uint64_t generation; // tGeneration as it was when the view was last read

    int32_t Depth() const { return realCount + n; }
};

namespace qdlfast {

using TView = TQdlFastPath::TView;
using TEntry = TQdlFastPath::TEntry;
using TDecoded = TQdlFastPath::TDecoded;
using TFrameInfo = TQdlFastPath::TFrameInfo;

struct TKeptArray {
    TEntry* kept;
    int32_t capacity;
};

// A longer array for the kept entries (taking values, so that a view stays in registers).
TKeptArray GrowKept(TEntry* kept, int32_t capacity, int32_t needed);

[[gnu::always_inline]] inline void Reserve(TView& v, int32_t more) {
    if (v.n + more > v.keptCapacity) {
        const TKeptArray grown = GrowKept(v.kept, v.keptCapacity, v.n + more);
        v.kept = grown.kept;
        v.keptCapacity = grown.capacity;
    }
}

// TValueStack::Push's growth (the caller has checked MaxEntries).
[[gnu::always_inline]] inline void Keep(TView& v, const TEntry& e) {
    if (static_cast<uint32_t>(v.Depth()) == v.capacity)
        v.capacity += TValueStack::kStep;
    Reserve(v, 1);
    v.kept[v.n++] = e;
}

// TValueStack::ShrinkAfterRemoval.
[[gnu::always_inline]] inline void Shrink(TView& v) {
    if (v.capacity - static_cast<uint32_t>(v.Depth()) > static_cast<uint32_t>(TValueStack::kStep))
        v.capacity -= TValueStack::kStep;
}

} // namespace qdlfast

// ---- inline members -------------------------------------------------------------------------------------

[[gnu::always_inline]] inline const double* TQdlFastPath::NumberIn(const TValue* value) {
    if (!value || !value->payload_ || value->payload_->ValueKind() != BasicType::Numeric)
        return nullptr;
    return &static_cast<const TValueNumeric*>(value->payload_)->value;
}

// What Run has read of code for this epoch and node class, read now when it is not.
[[gnu::always_inline]] inline TQdlFastPath::TDecoded* TQdlFastPath::TableOf(TCode& code, uint64_t epoch,
                                                                            const TNodeClass* nodeClass) {
    TQdlDecodedCode& cache = code.decoded_;
    if (cache.epoch_ == epoch && cache.nodeClass_ == nodeClass && cache.size_ == code.instructions.Count())
        return cache.entries_.get();
    return ReadMethod(code, epoch, nodeClass);
}

// What a call of code does to its frame, read once per epoch with the method.
[[gnu::always_inline]] inline const TQdlFastPath::TFrameInfo&
TQdlFastPath::FrameOf(TCode& code, uint64_t epoch, const TNodeClass* nodeClass) {
    TableOf(code, epoch, nodeClass); // makes the reading current (and drops an older reading of the frame)
    if (const TFrameInfo* info = code.decoded_.frame_.get())
        return *info;
    return ReadFrame(code);
}
