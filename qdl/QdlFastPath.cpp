#include "qdl/QdlFastPath.h"

#include <memory>

#include "qdl/QdlFastPathState.h"
#include "qdl/QdlInstructions.h"
#include "qdl/TCode.h"
#include "qdl/TEnvironment.h"
#include "qdl/TNode.h"
#include "qdl/TValue.h"
#include "qdl/TVarBase.h"

using qdlfast::AddPc;
using qdlfast::Compute;
using qdlfast::IsNumericOperator;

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
    default:
        return IsNumericOperator(instruction.Op()) && Binary(env, instruction);
    }
}

// ---- epochs ---------------------------------------------------------------------------------------------

uint64_t& TQdlFastPath::EpochCounter() {
    thread_local uint64_t epoch = 0;
    return epoch;
}

namespace {
thread_local int32_t tFrozen = 0;
} // namespace

uint64_t TQdlFastPath::Epoch(bool outermost) {
    uint64_t& epoch = EpochCounter();
    if (outermost && tFrozen == 0)
        ++epoch;
    return epoch;
}

TQdlFrozenCode::TQdlFrozenCode() {
    if (tFrozen++ == 0)
        ++TQdlFastPath::EpochCounter(); // what was read before may have changed since
}

TQdlFrozenCode::~TQdlFrozenCode() {
    --tFrozen;
}

int32_t TQdlFrozenCode::Holds() {
    return tFrozen;
}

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
    epoch_ = 0;
    nodeClass_ = nullptr;
    frame_.reset();
}
