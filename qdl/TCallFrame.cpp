/*
 * Lets C++ code call a QDL method by laying out its operands on the node's own stack. From the
 * saved depth upwards lie the result slot if there is one, the arguments in order, and their
 * count; the method's frame then starts above them. The ran_ and ended_ flags enforce the order of
 * calls, and cutting back to the saved depth undoes everything at once.
 */
#include "qdl/TCallFrame.h"

#include <memory>

#include "core/TStr.h"
#include "core/ThrowMessage.h"
#include "qdl/QdlOperands.h"
#include "qdl/TCode.h"
#include "qdl/TEnvironment.h"
#include "qdl/TNode.h"
#include "qdl/TValue.h"
#include "qdl/TVarBase.h"

std::ostream& TExQdlCallError::Print(std::ostream& os) const {
    return os << "Generic error calling QDL method" << message_;
}

std::ostream& TExQdlCallTooManyPar::Print(std::ostream& os) const {
    return os << "Too many parameters: " << message_;
}

std::ostream& TExQdlCallWrongType::Print(std::ostream& os) const {
    return os << "Parameter type error: " << message_;
}

std::ostream& TExQdlCallReturnErr::Print(std::ostream& os) const {
    return os << "Error on the return value: " << message_;
}

void ThrowQdlArgumentCount(const char* method, int32_t parameters, int32_t arguments) {
    ThrowMessage<TExQdlCallTooManyPar>("method ", method, " requires ", parameters, " parameters and only ",
                                       arguments, (arguments == 1 ? " was" : " were"), " passed!");
}

TCallFrame::TCallFrame(TCode* method, TNode* node, int32_t port, TCanvas* canvas)
    : method_(method), node_(node), port_(port), canvas_(canvas) {
    // A constructor that throws gets no destructor call, so this check comes before anything is
    // pushed.
    if (!method || !node)
        throw TExQdlCallError(": no method or no node to call it on");
    // Must be read before Begin pushes the result slot, or End would leave that slot behind.
    savedDepth_ = node->stack.Count();
    Begin();
}

TCallFrame::~TCallFrame() {
    End();
}

void TCallFrame::Begin() {
    parameterCount_ = method_->locals.ParamCount();
    resultSlot_ = nullptr;
    const TVarBase* first = method_->locals.At(0);
    // Only the first local is examined; a method without a TVarReturn there gets no slot, and
    // Result then throws.
    if (const TVarReturn* ret = first ? first->AsReturn() : nullptr) {
        auto slot = std::make_unique<TValueHandle>();
        slot->MakeOwned();
        slot->Value()->SetType(ret->type); // NoType (and AnyType) leave the value empty
        TValueHandle* raw = slot.get();
        node_->stack.Push(slot.release());
        resultSlot_ = raw;
    }
}

void TCallFrame::AddArg(TValueHandle* handle) {
    // Ownership is taken before the first check, so every throw below deletes the handle. A null
    // becomes an empty handle and faces the same type check.
    std::unique_ptr<TValueHandle> arg(handle ? handle : new TValueHandle());
    if (ran_ || ended_)
        throw TExQdlCallError(": arguments are added before the method runs");
    // argumentCount_ is also the index of the next parameter: with two parameters, the third
    // argument arrives at index 2 and is refused.
    if (static_cast<uint32_t>(argumentCount_) >= static_cast<uint32_t>(parameterCount_)) {
        ThrowMessage<TExQdlCallTooManyPar>("method ", method_->name, " has only ", parameterCount_,
                                           " parameters!");
    }
    const TVarParameter* parameter = method_->locals.Param(argumentCount_);
    if (arg->Kind() != parameter->type) {
        ThrowMessage<TExQdlCallWrongType>("method ", method_->name, " parameter ", parameter->name, " (#",
                                          argumentCount_, ") has type ", BasicTypeName(parameter->type),
                                          " but received a ", BasicTypeName(arg->Kind()));
    }
    node_->stack.Push(arg.release());
    ++argumentCount_;
}

void TCallFrame::AddArgCopy(const TValue& value) {
    AddArg(new TValueHandle(value));
}

void TCallFrame::Run() {
    if (ran_ || ended_)
        throw TExQdlCallError(": a call frame runs its method once");
    if (argumentCount_ != parameterCount_)
        ThrowQdlArgumentCount(method_->Name(), parameterCount_, argumentCount_);
    // The count is pushed even when it is 0. With a saved depth of 4, a result slot and two
    // arguments, the slot is entry 4, the arguments 5 and 6, and the count 7.
    node_->stack.Push(QdlOwned(new TValue(static_cast<double>(argumentCount_))));
    // Set before Execute, so a method that threw can't be started again on the same frame.
    ran_ = true;
    // This environment only carries node, port and canvas; Execute builds its own for the method.
    TEnvironment env(node_);
    env.port = port_;
    env.canvas = canvas_;
    method_->Execute(env);
}

TValue& TCallFrame::Result(BasicType kind) {
    if (!resultSlot_) {
        ThrowMessage<TExQdlCallReturnErr>("method ", method_->name, " has no return value, not one of type ",
                                          BasicTypeName(kind), "!");
    }
    // The slot sits right above the saved depth; nothing the method can do removes it (its frame and its
    // pops stay above its own base), but a reference is handed out only while that holds.
    const TValueStack& stack = node_->stack;
    // The depth is compared first so that At stays within the stack, and the pointers are compared
    // before the slot is dereferenced.
    if (stack.Count() <= savedDepth_ || stack.At(savedDepth_) != resultSlot_) {
        ThrowMessage<TExQdlCallReturnErr>("method ", method_->name, " lost its result slot");
    }
    if (resultSlot_->Kind() != kind) {
        ThrowMessage<TExQdlCallWrongType>("method ", method_->name, " return value ", "has type ",
                                          BasicTypeName(resultSlot_->Kind()), " but C++ required a ",
                                          BasicTypeName(kind));
    }
    return resultSlot_->Checked(kind);
}

TRect TCallFrame::ResultRect() {
    return Result(BasicType::Rect).AsRect();
}

TId TCallFrame::ResultId() {
    return Result(BasicType::IndexId).AsId();
}

void TCallFrame::End() {
    if (ended_)
        return;
    // Set before the pop, so the destructor does nothing after an explicit End.
    ended_ = true;
    TValueStack& stack = node_->stack;
    // In the layout above, 8 entries over a saved depth of 4 give 4 pops.
    if (stack.Count() > savedDepth_)
        stack.Pop(stack.Count() - savedDepth_);
    // The slot was deleted by the pop; with the pointer cleared, a later Result throws instead of
    // reading it.
    resultSlot_ = nullptr;
    argumentCount_ = 0;
    parameterCount_ = 0;
}
