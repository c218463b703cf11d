/*
 * Gives a built-in method its arguments and result slot in place on the node's stack, at positions
 * worked out from the argument count that Init reads and checks.
 */
#include "qdl/TSysCallArgs.h"

#include "core/TStr.h"
#include "core/ThrowMessage.h"
#include "qdl/TEnvironment.h"
#include "qdl/TNode.h"
#include "qdl/TValue.h"

std::ostream& TExSysCallError::Print(std::ostream& os) const {
    return os << "Generic error calling system method" << message_;
}

std::ostream& TExSysCallMissingPar::Print(std::ostream& os) const {
    return os << "Missing required parameter: " << message_;
}

void TSysCallArgs::Init(TEnvironment& env) {
    TValueStack& stack = env.Stack();
    node = env.node;
    // Cleared before the checks, so that Arg refuses every index if Init throws.
    argumentCount = 0;
    TValueHandle* top = stack.Top();
    top->CheckType(BasicType::Numeric);
    const int32_t n = top->AsInt();
    if (n < 0 || n > stack.Count() - 1) {
        ThrowMessage<TExSysCallError>(": argument count ", n, " does not fit the ", stack.Count() - 1,
                                      " stack entries below it");
    }
    argumentCount = n;
}

TValue& TSysCallArgs::Arg(int32_t i) const {
    if (i < 0 || i >= argumentCount) {
        ThrowMessage<TExSysCallMissingPar>("parameter #", i);
    }
    const TValueStack& stack = node->stack;
    // With five entries and two arguments the count is at 4, Arg(0) at 5 - 2 - 1 + 0 = 2 and
    // Arg(1) at 3.
    TValueHandle* h = stack.At(int64_t(stack.Count()) - argumentCount - 1 + i);
    if (!h->Value())
        h->MakeOwned();
    return *h->Value();
}

void TSysCallArgs::SetResult(const TValue& value) const {
    if (!node)
        throw TExSysCallError(": result set before Init");
    const TValueStack& stack = node->stack;
    const int64_t pos = int64_t(stack.Count()) - argumentCount - 2;
    // Init lets such a call through: five entries with four arguments give 5 - 4 - 2 = -1.
    if (pos < 0)
        throw TExSysCallError(": the call has no result slot");
    stack.At(pos)->SetOwnedCopy(value);
}
