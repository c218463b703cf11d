/*
 * Turns the instructions of a method into a table with one entry per pc, and its locals into a
 * summary that tells whether a call can open its frame without the general path. ReadMethod
 * decodes each instruction alone, then marks runs that can be taken as one step, then links
 * assignments to the loop tests they jump to; each pass needs the one before it complete.
 * ReadFrame relies on that table, so ReadMethod has to come first. Both results live in
 * code.decoded_, and the runner's Loop and Call work from them.
 */
#include "qdl/QdlFastPath.h"

#include <memory>

#include "qdl/QdlFastPathState.h"
#include "qdl/QdlInstructions.h"
#include "qdl/TCode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TPort.h"
#include "qdl/TVTable.h"
#include "qdl/TVarBase.h"

using namespace qdlfast;

namespace {

// Whether table[from, end) is an expression that leaves one entry.
bool IsExpression(const TQdlFastPath::TDecoded* table, int32_t from, int32_t end) {
    // Everything that is not a push counts as a two-operand operator here; the caller's scan has
    // already stopped at anything else.
    int32_t depth = 0;
    for (int32_t i = from; i < end; ++i) {
        if (table[i].single == TStep::Push)
            ++depth;
        else if (depth < 2)
            return false;
        else
            --depth;
    }
    return depth == 1;
}

// The sequence that begins at pc, if it is one Run takes in one step: a run of pushes and operators
// (an expression, never taking entries from below its start) followed by a conditional jump
// (BranchOn), a push of a reference followed by an expression and an assignment (AssignTo), or else
// the longest expression with an operator that the run begins with (PushExpr).
void DecodeSequence(TQdlFastPath::TDecoded* table, int32_t count, int32_t pc) {
    // Only this entry's step changes, while the scan reads the others' single, so sequences may
    // overlap and a jump into the middle of one finds an entry of its own.
    TDecoded& d = table[pc];
    if (d.single != TStep::Push)
        return;
    int32_t depth = 0, rise = 0, end = pc;
    int32_t lastOne = -1, riseAtLastOne = 0; // the end of the longest expression with an operator
    while (end < count && end - pc < kMaxExpressionLength) {
        const TDecoded& e = table[end];
        if (e.single == TStep::Push) {
            if (depth == kMaxExpressionDepth)
                break;
            // rise is the peak number of entries held at once, which the runner compares with the
            // free stack capacity before it takes the sequence in one step.
            rise = std::max(rise, ++depth);
        } else if (e.single == TStep::Binary && depth >= 2) {
            if (--depth == 1) {
                lastOne = end + 1;
                // Saved apart from rise, because pushes scanned after this point may raise the
                // peak although PushExpr leaves them out.
                riseAtLastOne = rise;
            }
        } else {
            break;
        }
        ++end;
    }
    const TStep next = end < count ? table[end].single : TStep::Other;
    if (next == TStep::Branch && depth == 1) {
        // Example: push, push, operator, JZero at pc 10 gives length 4, rise 2 and next 14; with a
        // jump offset of 5, taken is 19.
        d.step = TStep::BranchOn;
        d.length = static_cast<uint8_t>(end - pc + 1);
        d.rise = static_cast<uint8_t>(rise);
        d.onZero = table[end].onZero;
        d.next = AddPc(pc, d.length);
        d.taken = AddPc(d.next, table[end].offset);
    } else if (next == TStep::Assign && depth == 2 && d.a.source != TSource::Number &&
               IsExpression(table, pc + 1, end)) {
        // A number is refused as target because its operand points into this table: the assignment
        // would overwrite the constant. IsExpression refuses a computed left side: in "a b + c
        // assign" the operator would need a, so only "a b +" is taken, as PushExpr.
        d.step = TStep::AssignTo;
        d.length = static_cast<uint8_t>(end - pc + 1);
        d.rise = static_cast<uint8_t>(rise);
        d.next = AddPc(pc, d.length);
        if (end + 1 < count && table[end + 1].single == TStep::Jump) {
            // length leaves the jump out, since the runner derives the expression's length from
            // it; ticks counts it, so the abort countdown still drops by one per instruction.
            d.ticks = static_cast<uint8_t>(d.length + 1); // and the JUMP that follows
            d.next = AddPc(d.next, AddPc(1, table[end + 1].offset));
        }
    } else if (lastOne > pc) {
        d.step = TStep::PushExpr;
        d.length = static_cast<uint8_t>(lastOne - pc);
        d.rise = static_cast<uint8_t>(riseAtLastOne);
        d.next = AddPc(pc, d.length);
    } else {
        return;
    }
    if (d.ticks < d.length)
        d.ticks = d.length;
    // Lets the runner test rise <= free <= kStep with one unsigned comparison: free - rise wraps
    // to a huge value when free is the smaller.
    d.span = static_cast<uint8_t>(TValueStack::kStep - d.rise);
}

} // namespace

TQdlFastPath::TDecoded* TQdlFastPath::ReadMethod(TCode& code, uint64_t epoch, const TNodeClass* nodeClass) {
    TQdlDecodedCode& cache = code.decoded_;
    const int32_t count = code.instructions.Count();
    cache.Clear();
    // With a null table the runner hands every instruction to RunInstruction. A method with no
    // instructions still gets a non-null, empty table.
    if (count > kMaxCachedInstructions)
        return nullptr;
    cache.entries_.reset(new TDecoded[static_cast<size_t>(count)]);
    cache.size_ = count;
    for (int32_t pc = 0; pc < count; ++pc)
        DecodeOne(code, nodeClass, *code.instructions[pc], cache.entries_[pc]);
    for (int32_t pc = 0; pc < count; ++pc)
        DecodeSequence(cache.entries_.get(), count, pc);
    // A loop's last assignment jumps back to its test.
    for (int32_t pc = 0; pc < count; ++pc) {
        TDecoded& d = cache.entries_[pc];
        // ticks exceeds length only when a jump was absorbed. Its target may lie outside the
        // method, hence the range check before the entry is read.
        d.chain = d.step == TStep::AssignTo && d.ticks > d.length && d.next >= 0 && d.next < count &&
                  cache.entries_[d.next].step == TStep::BranchOn;
    }
    // Operands and callees were looked up through nodeClass, so the table holds for this class and
    // epoch only.
    cache.epoch_ = epoch;
    cache.nodeClass_ = nodeClass;
    return cache.entries_.get();
}

void TQdlFastPath::DecodeOne(const TCode& code, const TNodeClass* nodeClass, const TInstruction& instruction,
                             TDecoded& d) {
    d = TDecoded{};
    d.op = instruction.Op();
    switch (d.op) {
    case QdlOp::PushLocal:
    case QdlOp::PushObject: {
        // An index without a variable, or a global without a class, leaves the entry undecoded and
        // the push to the general path.
        const int32_t index = static_cast<const TIPushVar&>(instruction).variableIndex;
        const TVarBase* variable = d.op == QdlOp::PushLocal
                                       ? code.locals.At(index)
                                       : (nodeClass ? nodeClass->variables.At(index) : nullptr);
        const TVarBase::ValueSource source =
            variable ? variable->GetValueSource() : TVarBase::ValueSource::None;
        if (source == TVarBase::ValueSource::Slot) {
            // A Local index is added to the frame's base when it runs; a Global index is a stack
            // position as it stands.
            d.a.source = d.op == QdlOp::PushLocal ? TSource::Local : TSource::Global;
            d.a.index = static_cast<const TVarValued*>(variable)->index;
            d.single = TStep::Push;
        } else if (source == TVarBase::ValueSource::OwnHandle) {
            d.a.source = TSource::Fixed;
            d.a.fixed = static_cast<const TVarConstant*>(variable)->handle.Value();
            d.single = TStep::Push;
        }
        break;
    }
    case QdlOp::PushImmediate: {
        const TValueHandle& constant = static_cast<const TIPushImmediate&>(instruction).constant;
        if (const double* x = constant.mode_ == TValueHandle::Owned ? NumberOf(constant) : nullptr) {
            d.a.number = *x;
            // found points into this very entry, so a decoded entry must stay where it is: a copy
            // would still point at the old one. kAlways makes Read return it without a lookup.
            d.a.found = &d.a.number;
            d.a.stamp = TOperand::kAlways;
            d.single = TStep::Push;
        } else if (constant.mode_ == TValueHandle::Owned && constant.value_) {
            // The general path pushes a deep copy: kept as the constant until a handle is made of it.
            d.a.source = TSource::Copy;
            // The pointer is borrowed from the instruction's constant; Flush makes the deep copy
            // if a handle is needed.
            d.a.fixed = constant.value_;
            d.single = TStep::Push;
        } else if (constant.mode_ == TValueHandle::Undefined) {
            d.a.source = TSource::Fixed; // an undefined handle
            d.a.fixed = nullptr;
            d.single = TStep::Push;
        }
        break;
    }
    case QdlOp::Pop:
        d.single = TStep::Pop;
        // offset serves several steps: the entries to remove here, the distance for jumps and the
        // argument count for calls.
        d.offset = static_cast<const TIPop&>(instruction).count;
        break;
    case QdlOp::Jump:
        d.single = TStep::Jump;
        d.offset = static_cast<const TINearControlTransfer&>(instruction).offset;
        break;
    case QdlOp::JZero:
    case QdlOp::JNotZero:
        d.single = TStep::Branch;
        d.onZero = d.op == QdlOp::JZero;
        d.offset = static_cast<const TINearControlTransfer&>(instruction).offset;
        break;
    case QdlOp::Return:
        d.single = TStep::Return;
        break;
    case QdlOp::NumAssign:
        d.single = TStep::Assign;
        break;
    case QdlOp::UserCall:
    case QdlOp::PortUserCall: {
        const auto& call = static_cast<const TIUserCall&>(instruction);
        TCode* callee = nullptr;
        if (!nodeClass) {
        } else if (d.op == QdlOp::UserCall) {
            callee = FindUserMethod(nodeClass->vtable, nodeClass->codes, call.functionIndex);
        } else if (const TPort* port =
                       nodeClass->ports.At(static_cast<const TIPortUserCall&>(call).portIndex)) {
            callee = FindUserMethod(port->vtable, port->codes, call.functionIndex);
        }
        // An unresolved callee leaves the call to RunInstruction. A resolved one is still checked
        // at each call, for argument count, depth and result slot.
        if (callee) {
            d.single = TStep::Call;
            d.callee = callee;
            d.offset = call.argumentCount;
        }
        break;
    }
    case QdlOp::GenericAssign:
    case QdlOp::GenericNE:
    case QdlOp::GenericEQ:
        d.single = TStep::Generic;
        break;
    default:
        if (IsNumericOperator(d.op))
            d.single = TStep::Binary;
        break;
    }
    // single stays as the fallback: when a sequence cannot run in one step, Loop pushes its first
    // operand alone and goes on at the next pc.
    d.step = d.single;
    if (d.single == TStep::Push && d.a.source == TSource::Number)
        d.step = TStep::PushNumber;
    else if (d.single == TStep::Push && d.a.source == TSource::Local)
        d.step = TStep::PushLocal;
}

const TQdlFastPath::TFrameInfo& TQdlFastPath::ReadFrame(TCode& code) {
    TQdlDecodedCode& cache = code.decoded_;
    auto info = std::make_unique<TFrameInfo>();
    const TLocalVarTable& locals = code.locals;
    info->params = locals.ParamCount();
    info->returnsValue = locals.ReturnsValue();
    info->slots = locals.slotCount;
    // False makes the runner's Call decline, and the general path then opens the frame.
    info->keepable = cache.size_ == code.instructions.Count() && cache.entries_ != nullptr;
    for (const TVarBase* v : locals) {
        const TRttisClass* kind = &v->GetRttisClass();
        // Kinds are matched by class address, so a class not named in this chain ends in the last
        // branch.
        if (kind == &TVarReturn::RttisEntry()) {
            const auto* ret = static_cast<const TVarReturn*>(v);
            if (ret->type != BasicType::NoType) {
                // The result lies below the frame. Example: at depth 10 with two arguments, the
                // count goes to position 10 and base is 11, so index -4 names position 7, just
                // under the arguments.
                if (info->ownsResult || ret->index >= 0)
                    info->keepable = false;
                info->ownsResult = true;
                info->resultIndex = ret->index;
            }
        } else if (kind == &TVarVariable::RttisEntry()) {
            const auto* var = static_cast<const TVarVariable*>(v);
            const double* x = NumberIn(&var->defaultValue);
            // Call fills slots with undefined references or numbers only, and writes each default
            // at base + index without a range check, so both conditions are settled here.
            if (!x || var->index < 0 || var->index >= info->slots)
                info->keepable = false;
            else
                info->numbers.emplace_back(var->index, *x);
        } else if (kind != &TVarParameter::RttisEntry() && kind != &TVarNOfParm::RttisEntry() &&
                   kind != &TVarConstant::RttisEntry() && kind != &TVarValued::RttisEntry() &&
                   kind != &TVarBase::RttisEntry()) {
            info->keepable = false; // imported variables bind, other classes may do anything
        }
    }
    cache.frame_ = std::move(info);
    return *cache.frame_;
}
