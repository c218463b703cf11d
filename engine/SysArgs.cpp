/*
 * Typed getters all pass through Get, which fetches the argument before checking its kind, so a
 * missing argument is reported ahead of a wrong type.
 */
#include "engine/SysArgs.h"

#include <cmath>

#include "core/TStr.h"

TSysArgs::TSysArgs(TEnvironment& env) : env_(env), args_(env) {}

TValue& TSysArgs::Any(int32_t i) {
    return args_.Arg(i);
}

TValue& TSysArgs::Get(int32_t i, BasicType kind) {
    TValue& v = args_.Arg(i);
    v.CheckType(kind);
    return v;
}

uint32_t TSysArgs::Mask64(int32_t i) {
    double x = std::trunc(Numeric(i));
    // NaN and magnitudes beyond 64 bits have no integer to keep the low bits of.
    if (!(x > -9223372036854775808.0 && x < 9223372036854775808.0))
        return 0;
    // Converting a negative double straight to unsigned is undefined, hence the signed step first:
    // -1 gives 0xFFFFFFFF, and 4294967297 gives 1.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(x)));
}

void TSysArgs::Result(const TValue& v) {
    args_.SetResult(v);
}

void TSysArgs::Reject(const char* reason) {
    TStr message("error executing system method '': ");
    message += reason;
    throw TExSysCallError(message.c_str());
}
