/*
 * Runs calls between QDL methods and built-ins over the node's one value stack. Each call
 * instruction only finds its callee, through the class or one of its ports, and passes it to Call,
 * which checks the frame, pushes the argument count, runs the callee and restores the stack.
 * Checks come before the first push, so a refused call leaves the stack as it was.
 */
#include "qdl/TIFarControlTransfer.h"

#include <memory>

#include "core/TSimpleStream.h"
#include "core/ThrowMessage.h"
#include "qdl/QdlOperands.h"
#include "qdl/QdlStream.h"
#include "qdl/TCallFrame.h"
#include "qdl/TCode.h"
#include "qdl/TEnvironment.h"
#include "qdl/TExQdl.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TPort.h"
#include "qdl/TSystemCode.h"
#include "qdl/TValue.h"

namespace {

TNodeClass& NodeClass(const TEnvironment& env) {
    if (!env.node)
        QdlMalformed("a call runs without a node");
    return *env.node->Class();
}

} // namespace

void TIFarControlTransfer::Execute(TEnvironment& env) {
    env.Stack().Push(QdlOwned(new TValue(static_cast<double>(argumentCount))));
}

int TIFarControlTransfer::Save(TSimpleOStream& out) const {
    return SaveHead(out) == 0 && WriteInt32(out, functionIndex) && WriteInt32(out, argumentCount) ? 0 : -1;
}

void TIFarControlTransfer::Load(TSimpleIStream& in) {
    LoadHead(in);
    functionIndex = QdlReadInt32(in, "function index of a call");
    argumentCount = QdlReadInt32(in, "argument count of a call");
}

void TIFarControlTransfer::Call(TEnvironment& env, TCodeBase& callee) {
    const int32_t k = argumentCount;
    // AsCode is null for a built-in, so only QDL methods have their declared parameter count
    // compared at this point.
    if (const TCode* code = callee.AsCode()) {
        const int32_t parameters = code->locals.ParamCount();
        if (k != parameters)
            ThrowQdlArgumentCount(code->Name(), parameters, k);
    }
    // The arguments (and the result slot) must lie inside the running frame, so that the pops after the
    // call never reach the caller's caller or the node's class variables. Each shortfall is named for
    // what it is: arguments missing (against the callee's own parameter count, for a built-in too), or
    // all arguments there but no result slot below them.
    if (k < 0)
        ThrowMessage<TExMalformedQdf>("call of method ", callee.name, " with ", k, " arguments");
    // Measured before the count is pushed, which would add one entry. With 3 entries in the frame,
    // k = 2 leaves room for a result slot, k = 3 is accepted only for a callee without a result,
    // and k = 4 is refused.
    const int32_t depth = QdlFrameDepth(env);
    if (k > depth) {
        const auto* builtin = dynamic_cast<const TSystemCode*>(&callee);
        // For a built-in with fixed parameters the declared number is reported instead of k. With
        // 2 entries, k = 4 and 3 declared, the message says 3 wanted and 2 present; with only 1
        // declared, the frame itself is blamed below. In the other cases wanted is k, which is
        // already known to exceed depth.
        const int32_t wanted = builtin && !builtin->variableParameterNumber ? callee.locals.ParamCount() : k;
        if (wanted > depth)
            ThrowQdlArgumentCount(callee.Name(), wanted, depth);
        ThrowMessage<TExMalformedQdf>("call of method ", callee.name, " passes ", k,
                                      " arguments but its frame holds only ", depth, " entries");
    }
    // k cannot exceed depth here, so equality is the one case with no entry left under the
    // arguments.
    if (callee.locals.ReturnsValue() && k == depth)
        ThrowMessage<TExQdlCallReturnErr>("method ", callee.name,
                                          " returns a value but its call has no result slot below its ", k,
                                          k == 1 ? " argument!" : " arguments!");

    // The qualified name is required: a plain Execute would dispatch to the subclass, which calls
    // Call again without end.
    TIFarControlTransfer::Execute(env);
    TValueStack& stack = env.Stack();
    // The mark includes the count just pushed. With 5 entries, 2 of them arguments, it is 6; a
    // built-in that leaves 8 loses 2, then the count and both arguments go, and 3 remain with any
    // result slot on top.
    const int32_t mark = stack.Count();
    callee.Execute(env);
    // Below the mark the count is already gone, and the pops that follow would take entries
    // belonging to the caller.
    if (stack.Count() < mark) {
        ThrowMessage<TExQdlRuntimeError>("method ", callee.name, " removed entries of its caller");
    }
    if (stack.Count() > mark) // a built-in that left entries behind
        stack.Pop(stack.Count() - mark);
    // The unique_ptr owns the popped handle, so it is freed even when CheckType throws.
    std::unique_ptr<TValueHandle> countSlot(stack.PopTop());
    countSlot->CheckType(BasicType::Numeric);
    stack.Pop(k);
}

void TIUserCall::Execute(TEnvironment& env) {
    Call(env, *NodeClass(env).UserMethod(functionIndex));
}

void TIPortUserCall::Execute(TEnvironment& env) {
    Call(env, *NodeClass(env).Port(portIndex)->UserMethod(functionIndex));
}

int TIPortUserCall::Save(TSimpleOStream& out) const {
    // The port goes after the base record because Load reads it in that order.
    return TIFarControlTransfer::Save(out) == 0 && WriteInt32(out, portIndex) ? 0 : -1;
}

void TIPortUserCall::Load(TSimpleIStream& in) {
    TIFarControlTransfer::Load(in);
    portIndex = QdlReadInt32(in, "port index of a call");
}

void TISystemCall::Execute(TEnvironment& env) {
    Call(env, *NodeClass(env).systemVTable.Resolve(functionIndex));
}

void TIPortSystemCall::Execute(TEnvironment& env) {
    Call(env, *NodeClass(env).Port(portIndex)->systemVTable.Resolve(functionIndex));
}

int TIPortSystemCall::Save(TSimpleOStream& out) const {
    return TIFarControlTransfer::Save(out) == 0 && WriteInt32(out, portIndex) ? 0 : -1;
}

void TIPortSystemCall::Load(TSimpleIStream& in) {
    TIFarControlTransfer::Load(in);
    portIndex = QdlReadInt32(in, "port index of a call");
}

void TIReturn::Execute(TEnvironment& env) {
    // No stack entry is touched here, so a result must already be in its slot.
    env.done = 1;
}
