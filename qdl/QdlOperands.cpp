/*
 * Works out how much of the node's stack belongs to the running method and refuses any pop that
 * would reach below it. The depth is measured first, so a refused pop throws before the stack is
 * touched.
 */
#include "qdl/QdlOperands.h"

#include "core/TStr.h"
#include "core/ThrowMessage.h"
#include "qdl/TCode.h"
#include "qdl/TEnvironment.h"
#include "qdl/TExQdl.h"
#include "qdl/TInstruction.h"
#include "qdl/TValue.h"

namespace {

[[noreturn]] void ThrowUnderflow(const TInstruction& who, int64_t wanted, int32_t depth) {
    ThrowMessage<TExMalformedQdf>(who.GetRttisClass().Name(), " pops ", wanted,
                                  " entries from a method frame holding ", depth);
}

} // namespace

int32_t QdlFrameDepth(const TEnvironment& env) {
    // The method's locals sit right above the base; what it pushed itself lies above them.
    const int64_t floor =
        int64_t(env.base[static_cast<int>(Locality::Object)]) + (env.code ? env.code->locals.slotCount : 0);
    // With a base of 5, three local slots and 10 entries on the stack, the floor is 8 and 2
    // entries may be popped.
    const int64_t depth = int64_t(env.Stack().Count()) - floor;
    return depth < 0 ? 0 : static_cast<int32_t>(depth);
}

std::unique_ptr<TValueHandle> QdlPopOperand(TEnvironment& env, const TInstruction& who) {
    const int32_t depth = QdlFrameDepth(env);
    if (depth < 1)
        ThrowUnderflow(who, 1, depth);
    return std::unique_ptr<TValueHandle>(env.Stack().PopTop());
}

void QdlPopEntries(TEnvironment& env, int32_t n, const TInstruction& who) {
    const int32_t depth = QdlFrameDepth(env);
    // A negative n is refused too; zero passes even on an empty frame.
    if (n < 0 || n > depth)
        ThrowUnderflow(who, n, depth);
    env.Stack().Pop(n);
}

TValueHandle* QdlOwned(TValue* value) {
    // The guard frees the value if allocating the handle throws.
    std::unique_ptr<TValue> guard(value);
    auto* h = new TValueHandle();
    h->Adopt(guard.release());
    return h;
}
