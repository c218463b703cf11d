#include "qdl/QdlFastPath.h"

#include <memory>

#include "qdl/QdlAbort.h"
#include "qdl/QdlArithmetic.h"
#include "qdl/QdlInstructions.h"
#include "qdl/QdlTrace.h"
#include "qdl/TCode.h"
#include "qdl/TEnvironment.h"
#include "qdl/TNode.h"
#include "qdl/TValue.h"
#include "qdl/TVarBase.h"

namespace {

int32_t AddPc(int32_t pc, int32_t delta) {
    return static_cast<int32_t>(static_cast<uint32_t>(pc) + static_cast<uint32_t>(delta));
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

constexpr int32_t kMaxPending = 16;
constexpr int32_t kMaxCachedInstructions = 4096; // longer methods read each instruction every time

// What Run does with a decoded instruction: one instruction, or one of the sequences compiled code makes
// for "if a op b", "x := a op b" and "x := a", taken in one step when nothing could tell the difference.
enum class TStep : uint8_t {
    Other,        // left to the general path
    Push,         // PUSH LOCAL or a Numeric PUSH IMMEDIATE: a
    Jump,         // JUMP offset
    Branch,       // JUMP-IF-ZERO / -NOT-ZERO offset
    Return,       // RETURN
    Assign,       // [:= (NUMERIC)]
    Binary,       // a Numeric operator op
    BranchOn,     // PUSH a, PUSH b, op, conditional jump
    AssignResult, // PUSH target, PUSH a, PUSH b, op, [:= (NUMERIC)]
    Move,         // PUSH target, PUSH a, [:= (NUMERIC)]
};

} // namespace

// An entry Run keeps aside instead of on the stack: a reference to a variable's value (null: an
// undefined handle), or an owned Numeric.
struct TQdlFastPath::TPending {
    TValue* ref;
    double number;
    bool isRef;
};

// A push that neither grows the array nor meets the stack's limit (TValueStack::Push does both).
bool TQdlFastPath::CanPush(const TValueStack& stack) {
    return stack.count_ < TValueStack::MaxEntries && static_cast<uint32_t>(stack.count_) < stack.capacity_;
}

// The running method's frame holds n entries of its own (QdlFrameDepth), and taking them leaves no more
// than kStep slots free, so none of the removals shrinks the array (TValueStack::ShrinkAfterRemoval).
bool TQdlFastPath::CanTake(const TEnvironment& env, const TValueStack& stack, int32_t n) {
    const int64_t floor = int64_t(env.base[static_cast<int>(Locality::Object)]) + env.code->locals.slotCount;
    if (int64_t(stack.count_) - floor < n)
        return false;
    return stack.capacity_ - static_cast<uint32_t>(stack.count_ - n) <=
           static_cast<uint32_t>(TValueStack::kStep);
}

// The number a handle holds, or null when it holds no Numeric.
double* TQdlFastPath::NumberOf(const TValueHandle& handle) {
    return const_cast<double*>(NumberIn(handle.value_));
}

[[gnu::always_inline]] inline const double* TQdlFastPath::NumberIn(const TValue* value) {
    if (!value || !value->payload_ || value->payload_->ValueKind() != BasicType::Numeric)
        return nullptr;
    return &static_cast<const TValueNumeric*>(value->payload_)->value;
}

// The stack entry at frame index i (base + i), or null outside the stack.
[[gnu::always_inline]] inline TValueHandle* TQdlFastPath::SlotAt(const TValueStack& stack, int64_t base,
                                                                 int32_t i) {
    const int64_t pos = base + i;
    return pos >= 0 && pos < stack.count_ ? stack.items_[pos] : nullptr;
}

// The stack entry of the local a TIPushLocal names; null for a constant and for every index the general
// path would refuse.
TValueHandle* TQdlFastPath::LocalSlot(const TEnvironment& env, const TIPushLocal& instruction) {
    const TValueStack& stack = env.node->stack;
    const TVarBase* variable = env.code->locals.At(instruction.variableIndex);
    if (!variable || variable->GetValueSource() != TVarBase::ValueSource::Slot)
        return nullptr;
    const int64_t pos = int64_t(env.base[static_cast<int>(Locality::Object)]) +
                        static_cast<const TVarValued*>(variable)->index;
    if (pos < 0 || pos >= stack.count_)
        return nullptr;
    return stack.items_[pos];
}

// As TIPushLocal: a reference to the value in the stack slot of a local (or an undefined handle when the
// slot holds none).
bool TQdlFastPath::PushLocal(TEnvironment& env, const TIPushLocal& instruction) {
    TValueStack& stack = env.node->stack;
    const TValueHandle* slot = CanPush(stack) ? LocalSlot(env, instruction) : nullptr;
    if (!slot)
        return false;
    TValue* value = slot->value_;
    auto* handle = new TValueHandle();
    if (value) {
        handle->value_ = value;
        handle->mode_ = TValueHandle::Referenced;
    }
    stack.items_[stack.count_++] = handle;
    env.pc = AddPc(env.pc, 1);
    return true;
}

// A new value holding a Numeric payload of x, built without the virtual Clone.
TValue* TQdlFastPath::NewNumber(double x) {
    auto value = std::make_unique<TValue>();
    value->payload_ = new TValueNumeric(x);
    return value.release();
}

// The handle h made the owner of value (h held no value of its own).
void TQdlFastPath::Own(TValueHandle& h, TValue* value) {
    h.value_ = value;
    h.mode_ = TValueHandle::Owned;
}

// The top two entries of the running frame and their numbers, when both hold Numerics and taking them
// leaves the capacity alone (CanTake).
bool TQdlFastPath::TopTwo(TEnvironment& env, TValueHandle*& left, TValueHandle*& right, double*& l,
                          double*& r) {
    TValueStack& stack = env.node->stack;
    if (!CanTake(env, stack, 2))
        return false;
    right = stack.items_[stack.count_ - 1];
    left = stack.items_[stack.count_ - 2];
    l = NumberOf(*left);
    r = NumberOf(*right);
    return l && r;
}

// As TIPushImmediate: a deep copy of the constant; a Numeric one is built here without the virtual Clone.
bool TQdlFastPath::PushImmediate(TEnvironment& env, const TIPushImmediate& instruction) {
    TValueStack& stack = env.node->stack;
    if (!CanPush(stack))
        return false;
    const TValueHandle& constant = instruction.constant;
    TValueHandle* handle;
    if (const double* x = constant.mode_ == TValueHandle::Owned ? NumberOf(constant) : nullptr) {
        std::unique_ptr<TValue> value(NewNumber(*x));
        handle = new TValueHandle();
        Own(*handle, value.release());
    } else {
        handle = new TValueHandle(constant);
    }
    stack.items_[stack.count_++] = handle;
    env.pc = AddPc(env.pc, 1);
    return true;
}

// The Numeric binary operators but the assignment: l, r -> result. The result is written into the payload
// of an owned operand (the left one first); with two references the left handle becomes the owner of a
// new value. The stack ends as the general path leaves it: one owned Numeric handle on top.
bool TQdlFastPath::Binary(TEnvironment& env, const TInstruction& instruction) {
    TValueHandle *left, *right;
    double *l, *r;
    if (!TopTwo(env, left, right, l, r))
        return false;
    TValueStack& stack = env.node->stack;
    double x;
    if (!Compute(instruction.Op(), *l, *r, x))
        return false;
    if (left->mode_ == TValueHandle::Owned) {
        *l = x;
        delete right;
    } else if (right->mode_ == TValueHandle::Owned) {
        *r = x;
        stack.items_[stack.count_ - 2] = right;
        delete left;
    } else if (left->mode_ == TValueHandle::Referenced) {
        Own(*left, NewNumber(x)); // a reference: the variable keeps its value
        delete right;
    } else {
        return false;
    }
    --stack.count_;
    env.pc = AddPc(env.pc, 1);
    return true;
}

// TINumAssign: &l, r -> (nothing); l's Numeric payload takes r's number.
bool TQdlFastPath::Assign(TEnvironment& env) {
    TValueHandle *left, *right;
    double *l, *r;
    if (!TopTwo(env, left, right, l, r))
        return false;
    TValueStack& stack = env.node->stack;
    *l = *r;
    stack.count_ -= 2;
    delete right;
    delete left;
    env.pc = AddPc(env.pc, 1);
    return true;
}

// TIJZero and TIJNotZero: pop the tested Numeric, then pc + 1, plus the offset when the test holds.
bool TQdlFastPath::Branch(TEnvironment& env, const TInstruction& instruction) {
    TValueStack& stack = env.node->stack;
    if (!CanTake(env, stack, 1))
        return false;
    TValueHandle* tested = stack.items_[stack.count_ - 1];
    const double* x = NumberOf(*tested);
    if (!x)
        return false;
    const bool jump = instruction.Op() == QdlOp::JZero ? *x == 0.0 : *x != 0.0;
    --stack.count_;
    delete tested;
    env.pc = AddPc(env.pc, 1);
    if (jump)
        env.pc = AddPc(env.pc, static_cast<const TINearControlTransfer&>(instruction).offset);
    return true;
}

bool TQdlFastPath::Step(TEnvironment& env, const TInstruction& instruction) {
    switch (instruction.Op()) {
    case QdlOp::PushLocal:
        return PushLocal(env, static_cast<const TIPushLocal&>(instruction));
    case QdlOp::PushImmediate:
        return PushImmediate(env, static_cast<const TIPushImmediate&>(instruction));
    case QdlOp::Jump:
        env.pc = AddPc(env.pc, AddPc(1, static_cast<const TIJump&>(instruction).offset));
        return true;
    case QdlOp::JZero:
    case QdlOp::JNotZero:
        return Branch(env, instruction);
    case QdlOp::Return:
        env.done = 1;
        env.pc = AddPc(env.pc, 1);
        return true;
    case QdlOp::NumAssign:
        return Assign(env);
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
        return Binary(env, instruction);
    default:
        return false;
    }
}

// Pushes the kept entries as the handles the general path would hold: a reference (or an undefined
// handle), or an owned Numeric. Run counted every one of them against the capacity, so none grows it.
void TQdlFastPath::Flush(TValueStack& stack, const TPending* pending, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        auto handle = std::make_unique<TValueHandle>();
        if (pending[i].isRef) {
            if (pending[i].ref) {
                handle->value_ = pending[i].ref;
                handle->mode_ = TValueHandle::Referenced;
            }
        } else {
            Own(*handle, NewNumber(pending[i].number));
        }
        stack.items_[stack.count_++] = handle.release();
    }
}

// A push's operand as Decode has read it: a local, as its index in the frame, or a number. slot is the
// local's stack entry in the invocation that last resolved the entry (null outside the stack); its value
// is read each time it is used.
struct TQdlFastPath::TOperand {
    int32_t frameIndex = 0;
    double number = 0;
    bool isRef = false; // an operand the decoding does not fill is no reference
    TValueHandle* slot = nullptr;
};

// One instruction (or sequence) as Run has read it; stamp names the epoch that read it.
struct TQdlFastPath::TDecoded {
    uint64_t stamp;
    uint64_t resolved; // the invocation the operands' slots belong to
    TStep step;
    QdlOp op;    // Binary, BranchOn, AssignResult: the operator
    bool onZero; // Branch, BranchOn: jumps when the number is 0
    int32_t offset;
    TOperand a, b, target;
};

TQdlDecodedCode::TQdlDecodedCode() = default;
TQdlDecodedCode::TQdlDecodedCode(const TQdlDecodedCode&) {}
TQdlDecodedCode& TQdlDecodedCode::operator=(const TQdlDecodedCode&) {
    Clear();
    return *this;
}
TQdlDecodedCode::~TQdlDecodedCode() = default;

void TQdlDecodedCode::Clear() {
    entries_.reset();
    size_ = 0;
}

uint64_t TQdlFastPath::NewInvocation() {
    thread_local uint64_t last = 0;
    return ++last;
}

uint64_t TQdlFastPath::Epoch(bool outermost) {
    thread_local uint64_t epoch = 0;
    if (outermost)
        ++epoch;
    return epoch;
}

// Looks up the stack entries of the entry's locals for this invocation.
[[gnu::noinline]] void TQdlFastPath::Resolve(const TValueStack& stack, int64_t base, uint64_t invocation,
                                             TDecoded& d) {
    for (TOperand* o : {&d.a, &d.b, &d.target})
        o->slot = o->isRef ? SlotAt(stack, base, o->frameIndex) : nullptr;
    d.resolved = invocation;
}

// While QDL code runs, methods are not changed (their instructions, the instructions' fields and their
// variable tables are set by loading and building, between runs of code), so what an instruction asks of
// them (which frame index a local has, a constant's number, a jump's offset) stays as it was the first
// time the epoch met it: each instruction is read once per epoch into its method's table, whatever the
// frame. The stack entry of a local and its value are looked up each time they are used.
void TQdlFastPath::Run(TEnvironment& env, const TInstructionTable& instructions, TQdlDecodedCode& cache,
                       uint64_t epoch, uint64_t invocation) {
    if (QdlTraceActive())
        return;
    TValueStack& stack = env.node->stack;
    uint32_t capacity = stack.capacity_;
    const int32_t count = instructions.Count();
    if (cache.size_ != count && count <= kMaxCachedInstructions) {
        cache.entries_.reset(new TDecoded[static_cast<size_t>(count)]());
        cache.size_ = count;
    }
    TDecoded* table = cache.size_ == count ? cache.entries_.get() : nullptr;
    const uint64_t stamp = epoch;
    const int64_t base = env.base[static_cast<int>(Locality::Object)];
    TDecoded uncached;
    TPending pending[kMaxPending];
    int32_t n = 0;
    int32_t pc = env.pc;
    uint32_t countdown = QdlAbortCountdown;
    // The stack's count as the general path would have it; whether k pushes from there leave the capacity
    // and MaxEntries alone; whether taking back down to depth() - k entries leaves the capacity alone.
    auto depth = [&] { return stack.count_ + n; };
    auto pushes = [&](int32_t k) {
        return int64_t(depth()) + k <= capacity && depth() + k <= TValueStack::MaxEntries;
    };
    auto keeps = [&](int32_t k) {
        return capacity - static_cast<uint32_t>(depth() - k) <= static_cast<uint32_t>(TValueStack::kStep);
    };
    auto number = [](const TPending& p) -> const double* { return p.isRef ? NumberIn(p.ref) : &p.number; };
    auto operand = [&](const TOperand& o) -> const double* {
        return o.isRef ? (o.slot ? NumberIn(o.slot->value_) : nullptr) : &o.number;
    };
    for (;;) {
        if (pc < 0 || pc >= count || countdown <= 1)
            break;
        TDecoded* d = table ? &table[pc] : &uncached;
        if (d == &uncached || d->stamp != stamp) {
            Decode(env, instructions, pc, *d);
            d->stamp = stamp;
            d->resolved = 0;
        }
        if (d->resolved != invocation)
            Resolve(stack, base, invocation, *d);
        switch (d->step) {
        case TStep::BranchOn: {
            // depth d -> d + 2 -> d + 1 -> d
            const double* l = operand(d->a);
            const double* r = operand(d->b);
            double x;
            if (countdown <= 4 || !pushes(2) || !keeps(0) || !l || !r || !Compute(d->op, *l, *r, x))
                goto push;
            pc = AddPc(pc, 4);
            if (d->onZero ? x == 0.0 : x != 0.0)
                pc = AddPc(pc, d->offset);
            countdown -= 4;
            continue;
        }
        case TStep::AssignResult: {
            // depth d -> d + 3 -> d + 2 -> d
            const double* t = operand(d->target);
            const double* l = operand(d->a);
            const double* r = operand(d->b);
            double x;
            if (countdown <= 5 || !pushes(3) || !keeps(0) || !t || !l || !r || !Compute(d->op, *l, *r, x))
                goto push;
            if (d->target.isRef)
                static_cast<TValueNumeric*>(d->target.slot->value_->payload_)->value = x;
            pc = AddPc(pc, 5);
            countdown -= 5;
            continue;
        }
        case TStep::Move: {
            // depth d -> d + 2 -> d
            const double* t = operand(d->target);
            const double* x = operand(d->a);
            if (countdown <= 3 || !pushes(2) || !keeps(0) || !t || !x)
                goto push;
            if (d->target.isRef)
                static_cast<TValueNumeric*>(d->target.slot->value_->payload_)->value = *x;
            pc = AddPc(pc, 3);
            countdown -= 3;
            continue;
        }
        case TStep::Push:
        push:
            if (n == kMaxPending || !pushes(1))
                goto slow;
            {
                const TOperand& o = d->step == TStep::Push || d->step == TStep::BranchOn ? d->a : d->target;
                if (o.isRef && !o.slot)
                    goto slow;
                pending[n++] = {o.isRef ? o.slot->value_ : nullptr, o.number, o.isRef};
            }
            pc = AddPc(pc, 1);
            break;
        case TStep::Jump:
            pc = AddPc(pc, AddPc(1, d->offset));
            break;
        case TStep::Branch: {
            const double* x = n >= 1 && keeps(1) ? number(pending[n - 1]) : nullptr;
            if (!x)
                goto slow;
            const bool jump = d->onZero ? *x == 0.0 : *x != 0.0;
            --n;
            pc = AddPc(pc, 1);
            if (jump)
                pc = AddPc(pc, d->offset);
            break;
        }
        case TStep::Return:
            env.done = 1;
            pc = AddPc(pc, 1);
            --countdown;
            goto stop;
        case TStep::Assign: {
            // The left operand is a reference to the variable (or a kept number that dies with the
            // instruction, as a popped temporary does).
            const double* l = n >= 2 && keeps(2) ? number(pending[n - 2]) : nullptr;
            const double* r = l ? number(pending[n - 1]) : nullptr;
            if (!r)
                goto slow;
            if (pending[n - 2].isRef)
                static_cast<TValueNumeric*>(pending[n - 2].ref->payload_)->value = *r;
            n -= 2;
            pc = AddPc(pc, 1);
            break;
        }
        case TStep::Binary: {
            const double* l = n >= 2 && keeps(2) ? number(pending[n - 2]) : nullptr;
            const double* r = l ? number(pending[n - 1]) : nullptr;
            double x;
            if (!r || !Compute(d->op, *l, *r, x))
                goto slow;
            pending[n - 2] = {nullptr, x, false};
            --n;
            pc = AddPc(pc, 1);
            break;
        }
        case TStep::Other:
            goto slow;
        }
        --countdown;
        continue;
    slow:
        // What the general loop does with an instruction Run cannot take (its poll cannot reach zero here):
        // the kept entries go onto the stack, then Step or the instruction's own Execute and Next. A call
        // runs its method from here; afterwards the stack, the countdown and the trace switch are read
        // again.
        {
            Flush(stack, pending, n);
            n = 0;
            env.pc = pc;
            QdlAbortCountdown = countdown - 1;
            TInstruction& instruction = *instructions[pc];
            if (!Step(env, instruction)) {
                instruction.Execute(env);
                instruction.Next(env);
            }
            pc = env.pc;
            countdown = QdlAbortCountdown;
            capacity = stack.capacity_;
            table = cache.size_ == count ? cache.entries_.get() : nullptr;
            if (env.done || QdlTraceActive())
                goto stop;
        }
    }
stop:
    env.pc = pc;
    QdlAbortCountdown = countdown;
    Flush(stack, pending, n);
}

// The instruction alone: its step, and a push's operand, an operator or a jump's offset; Other for an
// instruction Run leaves to the general path (a constant of another kind, a local it cannot reach).
void TQdlFastPath::DecodeOne(const TEnvironment& env, const TInstruction& instruction, TDecoded& d) {
    // Every field starts cleared: Resolve reads all three operands, also those this instruction has not.
    d = TDecoded{};
    d.op = instruction.Op();
    switch (d.op) {
    case QdlOp::PushLocal: {
        const TVarBase* variable =
            env.code->locals.At(static_cast<const TIPushLocal&>(instruction).variableIndex);
        const bool slotted = variable && variable->GetValueSource() == TVarBase::ValueSource::Slot;
        d.step = slotted ? TStep::Push : TStep::Other;
        d.a = {slotted ? static_cast<const TVarValued*>(variable)->index : 0, 0.0, true, nullptr};
    } break;
    case QdlOp::PushImmediate: {
        const TValueHandle& constant = static_cast<const TIPushImmediate&>(instruction).constant;
        const double* x = constant.mode_ == TValueHandle::Owned ? NumberOf(constant) : nullptr;
        d.step = x ? TStep::Push : TStep::Other;
        d.a = {0, x ? *x : 0.0, false, nullptr};
        break;
    }
    case QdlOp::Jump:
        d.step = TStep::Jump;
        d.offset = static_cast<const TINearControlTransfer&>(instruction).offset;
        break;
    case QdlOp::JZero:
    case QdlOp::JNotZero:
        d.step = TStep::Branch;
        d.onZero = d.op == QdlOp::JZero;
        d.offset = static_cast<const TINearControlTransfer&>(instruction).offset;
        break;
    case QdlOp::Return:
        d.step = TStep::Return;
        break;
    case QdlOp::NumAssign:
        d.step = TStep::Assign;
        break;
    case QdlOp::Other:
        d.step = TStep::Other;
        break;
    default:
        d.step = TStep::Binary;
        break;
    }
}

// The instruction at pc, and the sequence it begins when it is one of those Run takes in one step.
void TQdlFastPath::Decode(const TEnvironment& env, const TInstructionTable& instructions, int32_t pc,
                          TDecoded& d) {
    DecodeOne(env, *instructions[pc], d);
    if (d.step != TStep::Push)
        return;
    TDecoded next[4];
    int32_t known = 0; // next[0 .. known - 1] decoded: the instructions at pc + 1 ...
    auto step = [&](int32_t k) {
        while (known < k && pc + 1 + known < instructions.Count()) {
            DecodeOne(env, *instructions[pc + 1 + known], next[known]);
            ++known;
        }
        return known >= k ? next[k - 1].step : TStep::Other;
    };
    if (step(1) != TStep::Push)
        return;
    if (step(2) == TStep::Binary && step(3) == TStep::Branch) {
        d.step = TStep::BranchOn;
        d.b = next[0].a;
        d.op = next[1].op;
        d.onZero = next[2].onZero;
        d.offset = next[2].offset;
    } else if (step(2) == TStep::Assign) {
        d.step = TStep::Move;
        d.target = d.a;
        d.a = next[0].a;
    } else if (step(2) == TStep::Push && step(3) == TStep::Binary && step(4) == TStep::Assign) {
        d.step = TStep::AssignResult;
        d.target = d.a;
        d.a = next[0].a;
        d.b = next[1].a;
        d.op = next[2].op;
    }
}
