/*
 * Runs compiled QDL methods on the value stack of the caller's node, and saves, loads, prints and
 * looks them up. TCode::Execute opens a frame above the caller's entries, then alternates between
 * TQdlFastPath::Run and RunInstruction until the environment's done flag is set. However the
 * method ends, the frame is cut back to its base and the shared call-depth counter is lowered
 * again. Records have no field names, so Load must read in the order Save writes.
 */
#include "qdl/TCode.h"

#include <cstring>
#include <memory>
#include <ostream>

#include "core/TSimpleStream.h"
#include "core/ThrowMessage.h"
#include "qdl/QdlAbort.h"
#include "qdl/QdlFastPath.h"
#include "qdl/QdlStream.h"
#include "qdl/QdlTrace.h"
#include "qdl/TEnvironment.h"
#include "qdl/TExQdl.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TPort.h"
#include "qdl/TValue.h"

namespace {

// Cuts the node's stack back to the frame base when the method ends, normally or by an exception: the
// locals, the temporaries and anything a damaged method left behind go, each deleted once, and the
// caller's entries below the base are never touched.
struct TFrameCutBack {
    TValueStack& stack;
    int32_t base;
    // With base 5 and 9 entries on the stack, 4 are popped. A stack already at or below the base
    // is left as it is, so the count passed to Pop is positive.
    ~TFrameCutBack() {
        if (stack.Count() > base)
            stack.Pop(stack.Count() - base);
    }
};

// The smallest TCode record: head (10), locals table (12), instruction count and three int32 (16).
constexpr uint32_t kMinCodeBytes = 38;

void TraceInstruction(const TEnvironment& env, const TInstruction& instruction) {
    std::ostream& log = *PlaceLog;
    // The addition goes through uint32_t so that a very long trace wraps the counter instead of
    // overflowing a signed integer.
    QdlInstructionCounter = static_cast<int32_t>(static_cast<uint32_t>(QdlInstructionCounter) + 1u);
    // The header is tied to pc 0, not to the call itself, so a jump back to the first instruction
    // writes it again.
    if (env.pc == 0) {
        const TNodeClass* nodeClass = env.node->Class();
        log << "\n"
            << "New environment at: " << env.base[static_cast<int>(Locality::Object)]
            << "  Stack top: " << env.node->stack.Count() << "  Class: " << nodeClass->name << " Port: "
            << "ID:";
        // A node method, whose port is -1, prints "ID:BAD"; port 3 prints its number and, in
        // brackets, its name or nothing when the class has no such port.
        if (env.port < 0) {
            log << "BAD";
        } else {
            const TPort* port = nodeClass->ports.At(env.port);
            log << env.port << " (" << (port ? port->Name() : "") << ")";
        }
        log << "\n";
        log.flush();
    }
    log << QdlInstructionCounter << " PC:" << env.pc << "  INSTR: " << instruction.name << "\n";
    // Flushed before the instruction executes, so the log already names it if execution then
    // throws.
    log.flush();
}

} // namespace

// ---- TCodeBase ------------------------------------------------------------------------------------------

const TRttisClass& TCodeBase::RttisEntry() {
    static TRttisClassImpl<TCodeBase> entry("TCodeBase", nullptr);
    return entry;
}

int TCodeBase::Store(TSimpleOStream& out) const {
    return GetRttisClass().WriteObject(out, *this);
}

int TCodeBase::Save(TSimpleOStream& out) const {
    if (SaveHead(out) != 0)
        return -1;
    return locals.Save(out);
}

void TCodeBase::Load(TSimpleIStream& in) {
    LoadHead(in);
    locals.Load(in);
}

void TCodeBase::Print(std::ostream& os) const {
    os << GetRttisClass().Name() << " " << name << "\n";
    locals.Print(os);
}

// ---- TCode ----------------------------------------------------------------------------------------------

const TRttisClass& TCode::RttisEntry() {
    static TRttisClassImpl<TCode> entry("TCode", &TCodeBase::RttisEntry());
    return entry;
}

TCode::TCode(const TCode& other)
    : TCodeBase(other), level(other.level), extra1(other.extra1), extra2(other.extra2) {
    // The fast path's decoded_ is left in its initial state, since it describes the other object's
    // instructions and not these clones.
    instructions.Assign(other.instructions);
}

int TCode::Save(TSimpleOStream& out) const {
    if (TCodeBase::Save(out) != 0 || instructions.Save(out) != 0)
        return -1;
    return WriteInt32(out, level) && WriteInt32(out, extra1) && WriteInt32(out, extra2) ? 0 : -1;
}

void TCode::Load(TSimpleIStream& in) {
    TCodeBase::Load(in);
    instructions.Load(in);
    level = QdlReadInt32(in, "method level");
    extra1 = QdlReadInt32(in, "method record");
    extra2 = QdlReadInt32(in, "method record");
}

int32_t TCode::CallDepth() {
    return CallDepthCounter();
}

void TCode::RunInstruction(TEnvironment& env) {
    const TCode& code = *env.code;
    const int32_t count = code.instructions.Count();
    // Jumps can set pc to any number, so it is checked before it is used as an index. With 10
    // instructions 0 to 9 pass; running off the end gives 10 and throws.
    if (env.pc < 0 || env.pc >= count) {
        ThrowMessage<TExMalformedQdf>("method ", code.name, ": pc ", env.pc, " outside its ", count,
                                      " instructions");
    }
    TInstruction* instruction = code.instructions[env.pc];
    // Tracing bypasses the fast path here, so the logged instruction goes through its own Execute
    // and Next. Both branches poll for an abort before the instruction has any effect.
    if (QdlTraceActive()) {
        TraceInstruction(env, *instruction);
        QdlPollAbort();
    } else {
        QdlPollAbort();
        // When Step returns true it has done the work of both Execute and Next; going on would run
        // the instruction twice.
        if (TQdlFastPath::Step(env, *instruction))
            return;
    }
    instruction->Execute(env);
    instruction->Next(env);
}

void TCode::Execute(TEnvironment& caller) {
    // Tested before the guard raises the counter, so a refused call leaves it unchanged. With 255
    // calls running one more is accepted; with 256 it is refused.
    if (CallDepthCounter() >= MaxCallDepth)
        throw TExQdlRuntimeError("QDL method calls nested too deeply");
    // The argument is true only for the outermost call. It has to be worked out before the guard
    // below, after which the counter is at least 1.
    const uint64_t epoch = TQdlFastPath::Epoch(CallDepthCounter() == 0);
    struct TCallDepthGuard {
        TCallDepthGuard() { ++CallDepthCounter(); }
        ~TCallDepthGuard() { --CallDepthCounter(); }
        TCallDepthGuard(const TCallDepthGuard&) = delete;
        TCallDepthGuard& operator=(const TCallDepthGuard&) = delete;
    } depth;

    TEnvironment env;
    env.node = caller.node;
    env.port = caller.port;
    env.canvas = caller.canvas;
    env.code = this;
    TValueStack& stack = env.Stack();
    // Taken before any local is pushed. If the caller left 7 entries, Object index 0 means stack
    // position 7, while base[Global] stays 0.
    env.base[static_cast<int>(Locality::Object)] = stack.Count();
    // Set up before the locals, so an exception while they are created or bound is cleaned up too.
    // Being declared after depth, it is destroyed first: the stack is cut before the call stops
    // counting.
    TFrameCutBack cutBack{stack, stack.Count()};

    locals.Instantiate(env, Locality::Object);
    locals.BindAll(env, Locality::Object);

    while (!env.done) {
        TQdlFastPath::Run(env, epoch);
        // The fast path can finish the method itself. Without this second test RunInstruction
        // would execute one more instruction after the return.
        if (env.done)
            break;
        RunInstruction(env);
    }
    // The locals' slots (and nothing below the base) are popped by cutBack.
}

void TCode::Print(std::ostream& os) const {
    TCodeBase::Print(os);
    os << "LEVEL " << level << "\n";
    for (int32_t i = 0; i < instructions.Count(); ++i)
        os << "  " << i << ": " << instructions[i]->name << "\n";
}

// ---- TCodeTable -----------------------------------------------------------------------------------------

TCode* TCodeTable::Find(const char* name) const {
    TCode* best = nullptr;
    // The whole list is scanned because a later entry may win. Levels 0, 3, 3 give the third
    // entry, and a -1 beats them all as 4294967295. A null name is searched as "", and no match
    // gives null.
    for (TCode* c : items_) {
        if (std::strcmp(c->Name(), name ? name : "") != 0)
            continue;
        // Levels compare unsigned (a stored -1 is the greatest); on a tie the later entry wins.
        if (!best || static_cast<uint32_t>(c->level) >= static_cast<uint32_t>(best->level))
            best = c;
    }
    return best;
}

int TCodeTable::Save(TSimpleOStream& out) const {
    return SaveItems(out, &TCode::Save);
}

void TCodeTable::Load(TSimpleIStream& in) {
    LoadItems(in, kMinCodeBytes, "method list");
}
