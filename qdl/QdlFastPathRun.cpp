#include "qdl/QdlFastPath.h"

#include <memory>
#include <new>

#include "core/ThrowMessage.h"
#include "qdl/QdlAbort.h"
#include "qdl/QdlFastPathState.h"
#include "qdl/QdlTrace.h"
#include "qdl/TCode.h"
#include "qdl/TEnvironment.h"
#include "qdl/TExQdl.h"
#include "qdl/TIOperator.h"
#include "qdl/TNode.h"
#include "qdl/TValue.h"

using namespace qdlfast;

namespace qdlfast {

thread_local TKeptBuffer tKept = {nullptr, 0};
thread_local uint64_t tGeneration = 1;

[[gnu::noinline]] TKeptArray GrowKept(TEntry* kept, int32_t capacity, int32_t needed) {
    const int32_t grown = std::max(needed, std::max(64, capacity * 2));
    void* data = std::realloc(kept, sizeof(TEntry) * static_cast<size_t>(grown));
    if (!data)
        throw std::bad_alloc();
    tKept.data = data;
    tKept.capacity = grown;
    return {static_cast<TEntry*>(data), grown};
}

} // namespace qdlfast

struct TQdlFastPath::TRunner {
    TValueStack& stack;
    const uint64_t epoch;
    TFrameStack& frames;
    const size_t first; // this Run's own frame in frames
    const TNodeClass* nodeClass;
    TView v;

    static TFrameStack& Frames() {
        static thread_local TFrameStack frames = {nullptr, 0};
        return frames;
    }

    TRunner(TEnvironment& env, uint64_t e)
        : stack(env.node->stack), epoch(e), frames(Frames()), first(frames.size()),
          nodeClass(env.node->Class()), v{static_cast<TEntry*>(tKept.data),
                                          stack.items_,
                                          0,
                                          stack.count_,
                                          stack.capacity_,
                                          QdlAbortCountdown,
                                          tKept.capacity,
                                          ++tGeneration} {} // another node's stack, or the same changed

    // ---- the stack as the general path would see it ----

    // Removes the top m entries of w, kept ones first, then handles from the stack (deleted); no shrinking.
    [[gnu::always_inline]] void Remove(TView& w, int32_t m) {
        const int32_t fromKept = std::min(m, w.n);
        w.n -= fromKept;
        if (fromKept < m) {
            w.realCount = DeleteHandles(m - fromKept);
            w.generation = ++tGeneration;
        }
    }
    [[gnu::noinline]] int32_t DeleteHandles(int32_t m) {
        for (int32_t i = 0; i < m; ++i) {
            --stack.count_;
            delete stack.items_[stack.count_];
        }
        return stack.count_;
    }
    // Pushes the kept entries as the handles the general path would hold, at its capacity.
    void Flush() {
        if (stack.capacity_ != v.capacity)
            stack.SetCapacity(v.capacity);
        for (int32_t i = 0; i < v.n; ++i) {
            TEntry& e = v.kept[i];
            auto handle = std::make_unique<TValueHandle>();
            switch (e.kind) {
            case TEntry::Number: {
                TValue* value = NewNumber(e.number);
                Own(*handle, value);
                e.ref = value;
                break;
            }
            case TEntry::Ref:
                if (e.ref) {
                    handle->value_ = e.ref;
                    handle->mode_ = TValueHandle::Referenced;
                }
                break;
            case TEntry::To:
                handle->value_ = v.kept[e.to - v.realCount].ref;
                handle->mode_ = TValueHandle::Referenced;
                break;
            case TEntry::Copy:
                handle->value_ = new TValue(*e.ref);
                handle->mode_ = TValueHandle::Owned;
                break;
            }
            stack.items_[stack.count_++] = handle.release();
        }
        v.n = 0;
        v.realCount = stack.count_;
        v.items = stack.items_;
    }
    // Before code outside Run looks at the stack: w written back, its kept entries pushed, the countdown
    // where the general path has it.
    [[gnu::always_inline]] void HandOver(const TView& w) {
        v = w;
        Flush();
        QdlAbortCountdown = v.countdown;
    }
    // After code outside Run has run: the stack, the countdown and the kept buffer as it left them.
    void Reload() {
        v.generation = ++tGeneration;
        v.realCount = stack.count_;
        v.capacity = stack.capacity_;
        v.items = stack.items_;
        v.countdown = QdlAbortCountdown;
        v.kept = static_cast<TEntry*>(tKept.data);
        v.keptCapacity = tKept.capacity;
    }

    // ---- operands ----

    [[gnu::always_inline]] static double* NumberOfEntry(TView& w, TEntry& e) {
        switch (e.kind) {
        case TEntry::Number:
            return &e.number;
        case TEntry::Ref:
            return const_cast<double*>(NumberIn(e.ref));
        case TEntry::To:
            return &w.kept[e.to - w.realCount].number;
        case TEntry::Copy:
            return nullptr; // never a Numeric
        }
        return nullptr;
    }
    // The stack position an operand names, or -1 for a number, a fixed value and every position the
    // general path would refuse (outside the entries the stack holds now).
    [[gnu::always_inline]] static int64_t PositionOf(const TOperand& o, int64_t base, int32_t depth) {
        const int64_t pos = o.source == TSource::Local ? base + o.index : o.index;
        return pos >= 0 && pos < depth ? pos : -1;
    }
    // The number a push of o would push (read now), or null when that is no Numeric.
    [[gnu::always_inline]] static const double* Read(TView& w, const TOperand& o, int64_t base) {
        if (o.stamp >= w.generation)
            return o.found;
        return ReadAfresh(w, o, base);
    }
    [[gnu::always_inline]] static const double* ReadAfresh(TView& w, const TOperand& o, int64_t base) {
        const double* x;
        if (o.source == TSource::Copy) {
            return nullptr; // never a Numeric
        } else if (o.source == TSource::Fixed) {
            x = NumberIn(o.fixed);
        } else {
            const int64_t pos = PositionOf(o, base, w.Depth());
            if (pos < 0)
                return nullptr;
            if (pos >= w.realCount)
                return NumberOfEntry(w, w.kept[pos - w.realCount]); // a kept entry moves: not kept
            x = NumberIn(w.items[pos]->value_);
        }
        if (x) {
            o.found = const_cast<double*>(x);
            o.stamp = w.generation;
        }
        return x;
    }
    // The entry a push of o makes; false where the general path would refuse the push.
    [[gnu::always_inline]] static bool EntryOf(TView& w, const TOperand& o, int64_t base, TEntry& e) {
        switch (o.source) {
        case TSource::Number:
            e = {o.number, nullptr, 0, TEntry::Number};
            return true;
        case TSource::Fixed:
            e = {0, o.fixed, 0, TEntry::Ref};
            return true;
        case TSource::Copy:
            e = {0, o.fixed, 0, TEntry::Copy};
            return true;
        case TSource::Local:
            return EntryAt(w, base + o.index, e);
        case TSource::Global:
            return EntryAt(w, o.index, e);
        }
        return false;
    }
    // The entry a push of stack position pos makes (a reference to what is there); false outside the
    // entries the stack holds now, and for a copy kept aside (a reference to its own value: a handle first).
    [[gnu::always_inline]] static bool EntryAt(TView& w, int64_t pos, TEntry& e) {
        if (static_cast<uint64_t>(pos) < static_cast<uint64_t>(w.realCount)) {
            e = {0, w.items[pos]->value_, 0, TEntry::Ref};
            return true;
        }
        if (pos < 0 || pos >= w.Depth())
            return false;
        const TEntry& slot = w.kept[pos - w.realCount];
        if (slot.kind == TEntry::Copy)
            return false;
        if (slot.kind == TEntry::Number)
            e = {0, nullptr, static_cast<int32_t>(pos), TEntry::To};
        else
            e = slot;
        return true;
    }

    // The value of an expression of table[from, from + length) (pushes and Numeric operators, leaving
    // one entry), or false when an operand is no Numeric.
    [[gnu::always_inline]] static bool Evaluate(TView& w, const TDecoded* table, int32_t from, int32_t length,
                                                int64_t base, double& x) {
        const TDecoded* e = table + from;
        if (length == 1) {
            const double* a = Read(w, e[0].a, base);
            if (!a)
                return false;
            x = *a;
            return true;
        }
        if (length == 3) {
            const double* l = Read(w, e[0].a, base);
            const double* r = Read(w, e[1].a, base);
            return l && r && Compute(e[2].op, *l, *r, x);
        }
        double values[kMaxExpressionDepth];
        int32_t top = 0;
        for (const TDecoded* end = e + length; e != end; ++e) {
            if (e->single == TStep::Push) {
                const double* a = Read(w, e->a, base);
                if (!a)
                    return false;
                values[top++] = *a;
            } else {
                --top;
                Compute(e->op, values[top - 1], values[top], values[top - 1]);
            }
        }
        x = values[0];
        return true;
    }

    // The value a generic operator finds at stack position pos (0 <= pos < depth): a handle's (null for
    // an undefined one), a reference's, a copy's constant (only where it is read, not assigned to);
    // false for a number, which Generic leaves to the general path.
    [[gnu::always_inline]] static bool ValueAt(const TView& w, int32_t pos, bool copyAllowed,
                                               TValue*& value) {
        if (pos < w.realCount) {
            value = w.items[pos]->value_;
            return true;
        }
        const TEntry& e = w.kept[pos - w.realCount];
        if (e.kind == TEntry::Ref || (e.kind == TEntry::Copy && copyAllowed)) {
            value = e.ref;
            return true;
        }
        return false;
    }

    // ---- running ----

    // Cuts back and closes the frames this Run opened, innermost first, as their TCode::Execute would
    // when a failure passes through it; the kept entries (none but after a failure of Flush) go.
    void Unwind() {
        v.n = 0;
        while (frames.size() > first + 1) {
            const int32_t base = frames.back().env->base[static_cast<int>(Locality::Object)];
            if (stack.count_ > base)
                stack.Pop(stack.count_ - base);
            --TCode::CallDepthCounter();
            frames.pop_back();
        }
        frames.pop_back();
    }

    void Loop();
    bool Call(TView& w, TFrame& caller, const TDecoded& d);
    void Return(TView& w);
};
void TQdlFastPath::Run(TEnvironment& env, uint64_t epoch) {
    if (QdlTraceActive() || !env.node || !env.code)
        return;
    TRunner runner(env, epoch);
    runner.frames.emplace_back();
    TFrame& own = runner.frames.back();
    own.env = &env;
    own.table = TableOf(*env.code, epoch, runner.nodeClass);
    own.count = env.code->instructions.Count();
    own.floor = env.base[static_cast<int>(Locality::Object)] + env.code->locals.slotCount;
    own.arguments = 0;
    try {
        runner.Loop();
    } catch (...) {
        runner.Unwind();
        throw;
    }
    runner.frames.pop_back();
}

// Opens the frame of the method d calls from caller's pc, when every check of the call passes and the
// frame can be kept aside; false (nothing changed) otherwise.
[[gnu::always_inline]] inline bool TQdlFastPath::TRunner::Call(TView& w, TFrame& caller, const TDecoded& d) {
    TCode& callee = *d.callee;
    const TFrameInfo& info = FrameOf(callee, epoch, nodeClass);
    const int32_t k = d.offset;
    const int32_t depth = std::max(0, w.Depth() - caller.floor); // QdlFrameDepth
    if (!info.keepable || k != info.params || k < 0 || k > depth || (info.returnsValue && k == depth))
        return false;
    if (TCode::CallDepthCounter() >= TCode::MaxCallDepth ||
        w.Depth() + 1 + info.slots > TValueStack::MaxEntries)
        return false;
    const int64_t base = int64_t(w.Depth()) + 1;
    if (info.ownsResult) {
        // TVarReturn::Init: the result slot below the frame must already be owned.
        const int64_t pos = base + info.resultIndex;
        if (pos < 0 || pos >= w.Depth())
            return false;
        if (pos < w.realCount ? w.items[pos]->mode_ != TValueHandle::Owned
                              : w.kept[pos - w.realCount].kind != TEntry::Number)
            return false;
    }
    // TIFarControlTransfer: the count; TCode::Execute: the frame, its locals made as Instantiate makes them.
    Keep(w, {static_cast<double>(k), nullptr, 0, TEntry::Number});
    if (info.slots > 0) {
        const uint32_t needed = static_cast<uint32_t>(w.Depth()) + static_cast<uint32_t>(info.slots);
        if (w.capacity < needed)
            w.capacity += needed;
        Reserve(w, info.slots);
        for (int32_t i = 0; i < info.slots; ++i)
            w.kept[w.n++] = {0, nullptr, 0, TEntry::Ref};
        for (const auto& [index, number] : info.numbers)
            w.kept[base + index - w.realCount] = {number, nullptr, 0, TEntry::Number};
    }
    TEnvironment* callerEnv = caller.env;
    TFrame& frame = frames.Open();
    ++TCode::CallDepthCounter(); // with the frame, which Unwind closes (Reserve may have thrown before)
    frame.own.pc = 0;
    frame.own.done = 0;
    frame.own.base[static_cast<int>(Locality::Global)] = 0;
    frame.own.node = callerEnv->node;
    frame.own.port = callerEnv->port;
    frame.own.canvas = callerEnv->canvas;
    frame.own.code = &callee;
    frame.own.base[static_cast<int>(Locality::Object)] = static_cast<int32_t>(base);
    frame.env = &frame.own;
    frame.table = TableOf(callee, epoch, nodeClass);
    frame.count = callee.instructions.Count();
    frame.floor = static_cast<int32_t>(base) + info.slots;
    frame.arguments = k;
    w.generation = ++tGeneration; // the callee's operands name slots from another base
    return true;
}

// The end of a frame Run opened (its method has returned): TCode::Execute's cut back, then the rest of
// TIFarControlTransfer::Call in the caller's frame, which moves on past the call.
[[gnu::always_inline]] inline void TQdlFastPath::TRunner::Return(TView& w) {
    TFrame& frame = frames.back();
    const int32_t base = frame.env->base[static_cast<int>(Locality::Object)];
    const int32_t k = frame.arguments;
    const TCode* callee = frame.env->code;
    if (w.Depth() > base) {
        Remove(w, w.Depth() - base);
        Shrink(w);
    }
    --TCode::CallDepthCounter();
    frames.pop_back();
    w.generation = ++tGeneration; // back to the caller's base
    TEnvironment& caller = *frames.back().env;
    if (w.Depth() < base) {
        HandOver(w);
        ThrowMessage<TExQdlRuntimeError>("method ", callee->name, " removed entries of its caller");
    }
    if (w.n > 0 && w.kept[w.n - 1].kind == TEntry::Number) {
        --w.n;
        Shrink(w);
    } else {
        // The count is a handle (something outside Run has looked at the stack): as the general path.
        HandOver(w);
        std::unique_ptr<TValueHandle> countSlot(stack.PopTop());
        countSlot->CheckType(BasicType::Numeric);
        Reload();
        w = v;
    }
    if (k > 0) {
        Remove(w, k);
        Shrink(w);
    }
    caller.pc = AddPc(caller.pc, 1);
}

void TQdlFastPath::TRunner::Loop() {
    // The view and the running frame in locals while steps run; w is written back to v (and env->pc to
    // the environment) before anything out of line reads them, and read again after.
    TView w = v;
    TFrame* frame;
    TEnvironment* env;
    const TDecoded* table;
    uint32_t count; // 0 without a table or with the trace on: then every instruction goes to RunInstruction
    int64_t base;
    int32_t floor;
    int32_t pc;
    bool traced = false; // the QDL trace, as it was after code outside Run last ran (nothing else sets it)
    // load, still and ReadAfresh are inlined by order: optimising at link time, GCC kept them as calls
    // (a fifth more time for QDL calls).
    auto load = [&]() __attribute__((always_inline)) {
        frame = &frames.back();
        env = frame->env;
        table = frame->table;
        count = table && !traced ? static_cast<uint32_t>(frame->count) : 0;
        base = env->base[static_cast<int>(Locality::Object)];
        floor = frame->floor;
        pc = env->pc;
    };
    // Whether a sequence holding rise entries at most can run from here with no capacity change (no push
    // reaches the capacity or MaxEntries, no removal leaves more than kStep slots free), and no abort
    // question falls inside it.
    auto still = [&](const TDecoded& d) __attribute__((always_inline)) {
        const uint32_t free = w.capacity - static_cast<uint32_t>(w.Depth());
        return w.countdown > d.ticks && free - d.rise <= d.span &&
               w.capacity <= uint32_t(TValueStack::MaxEntries);
    };
    load();
    for (;;) {
        if (uint32_t(pc) < count && w.countdown > 1) {
            const TDecoded& d = table[pc];
            switch (d.step) {
            case TStep::BranchOn: {
                double x;
                if (!still(d) || !Evaluate(w, table, pc, d.length - 1, base, x))
                    goto push;
                pc = (d.onZero ? x == 0.0 : x != 0.0) ? d.taken : d.next;
                w.countdown -= d.ticks;
                continue;
            }
            case TStep::AssignTo: {
                double x;
                double* target;
                if (!still(d) || !(target = const_cast<double*>(Read(w, d.a, base))) ||
                    !Evaluate(w, table, pc + 1, d.length - 2, base, x))
                    goto push;
                *target = x;
                pc = d.next;
                w.countdown -= d.ticks;
                if (d.chain) {
                    // The BranchOn the jump went to, without a dispatch; when it cannot be taken in one
                    // step, the next turn goes through it instruction by instruction.
                    const TDecoded& b = table[pc];
                    if (still(b) && Evaluate(w, table, pc, b.length - 1, base, x)) {
                        pc = (b.onZero ? x == 0.0 : x != 0.0) ? b.taken : b.next;
                        w.countdown -= b.ticks;
                    }
                }
                continue;
            }
            case TStep::PushExpr: {
                double x;
                if (!still(d) || !Evaluate(w, table, pc, d.length, base, x))
                    goto push;
                Reserve(w, 1);
                w.kept[w.n++] = {x, nullptr, 0, TEntry::Number};
                pc = d.next;
                w.countdown -= d.ticks;
                continue;
            }
            case TStep::PushNumber:
                if (w.Depth() >= TValueStack::MaxEntries)
                    break;
                Keep(w, {d.a.number, nullptr, 0, TEntry::Number});
                pc = AddPc(pc, 1);
                --w.countdown;
                continue;
            case TStep::PushLocal: {
                TEntry e;
                if (w.Depth() >= TValueStack::MaxEntries || !EntryAt(w, base + d.a.index, e))
                    break;
                Keep(w, e);
                pc = AddPc(pc, 1);
                --w.countdown;
                continue;
            }
            case TStep::Push:
            push : {
                TEntry e;
                if (w.Depth() >= TValueStack::MaxEntries || !EntryOf(w, d.a, base, e))
                    break;
                Keep(w, e);
                pc = AddPc(pc, 1);
                --w.countdown;
                continue;
            }
            case TStep::Binary: {
                if (w.n < 2 || w.Depth() - floor < 2)
                    break;
                const double* l = NumberOfEntry(w, w.kept[w.n - 2]);
                const double* r = NumberOfEntry(w, w.kept[w.n - 1]);
                double x;
                if (!l || !r || !Compute(d.op, *l, *r, x))
                    break;
                --w.n;
                Shrink(w);
                --w.n;
                Shrink(w);
                Keep(w, {x, nullptr, 0, TEntry::Number});
                pc = AddPc(pc, 1);
                --w.countdown;
                continue;
            }
            case TStep::Assign: {
                if (w.n < 2 || w.Depth() - floor < 2)
                    break;
                double* l = NumberOfEntry(w, w.kept[w.n - 2]);
                const double* r = NumberOfEntry(w, w.kept[w.n - 1]);
                if (!l || !r)
                    break;
                *l = *r; // into a temporary (a Number entry) it is lost with it, as the general path's
                --w.n;
                Shrink(w);
                --w.n;
                Shrink(w);
                pc = AddPc(pc, 1);
                --w.countdown;
                continue;
            }
            case TStep::Branch: {
                if (w.n < 1 || w.Depth() - floor < 1)
                    break;
                const double* x = NumberOfEntry(w, w.kept[w.n - 1]);
                if (!x)
                    break;
                const bool jump = d.onZero ? *x == 0.0 : *x != 0.0;
                --w.n;
                Shrink(w);
                pc = AddPc(pc, 1);
                if (jump)
                    pc = AddPc(pc, d.offset);
                --w.countdown;
                continue;
            }
            case TStep::Pop: {
                // QdlPopEntries: the kept entries and, below them, the stack's own handles (deleted).
                const int32_t c = d.offset;
                if (c < 0 || c > std::max(0, w.Depth() - floor))
                    break;
                if (c > 0) {
                    Remove(w, c);
                    Shrink(w);
                }
                pc = AddPc(pc, 1);
                --w.countdown;
                continue;
            }
            case TStep::Generic: {
                // TIBinaryGenericOperator on two values that are handles, references or copies: the right
                // one of the left one's kind (the general path throws otherwise), then an assignment or a
                // comparison; both operands go as the general path's pops take them.
                TValue *l, *r;
                if (w.Depth() - floor < 2 || !ValueAt(w, w.Depth() - 2, d.op != QdlOp::GenericAssign, l) ||
                    !ValueAt(w, w.Depth() - 1, true, r))
                    break;
                if ((l ? l->Kind() : BasicType::NoType) != (r ? r->Kind() : BasicType::NoType))
                    break;
                double truth = 0;
                if (d.op == QdlOp::GenericAssign) {
                    QdlGenericAssign(l, r);
                    if (l)
                        w.generation = ++tGeneration; // l's payload is another: the numbers found go
                } else {
                    truth = QdlSameValue(l, r) == (d.op == QdlOp::GenericEQ) ? 1.0 : 0.0;
                }
                Remove(w, 1);
                Shrink(w);
                Remove(w, 1);
                Shrink(w);
                if (d.op != QdlOp::GenericAssign)
                    Keep(w, {truth, nullptr, 0, TEntry::Number});
                pc = AddPc(pc, 1);
                --w.countdown;
                continue;
            }
            case TStep::Jump:
                pc = AddPc(pc, AddPc(1, d.offset));
                --w.countdown;
                continue;
            case TStep::Return:
                env->done = 1;
                env->pc = AddPc(pc, 1);
                --w.countdown;
                if (frames.size() == first + 1)
                    goto end;
                Return(w);
                load();
                continue;
            case TStep::Call:
                env->pc = pc;
                if (!Call(w, *frame, d))
                    break;
                --w.countdown;
                load();
                continue;
            case TStep::Other:
                break;
            }
        } else if (traced && frames.size() == first + 1) {
            env->pc = pc;
            break; // TCode::Execute runs the traced instructions of its own frame
        }
        // What the general loop does with an instruction Run does not take: the kept entries go onto
        // the stack, then RunInstruction in the frame's environment. A call runs its method from there;
        // afterwards the stack, the countdown and the trace switch are read again.
        env->pc = pc;
        HandOver(w);
        TCode::RunInstruction(*env);
        Reload();
        w = v;
        traced = QdlTraceActive();
        if (env->done) {
            if (frames.size() == first + 1)
                goto end;
            Return(w);
            load();
            continue;
        }
        if (traced && frames.size() == first + 1)
            goto end;
        load();
    }
end:
    HandOver(w);
}
