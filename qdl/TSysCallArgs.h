// TSysCallArgs: the argument frame of a built-in (system) method, and the system-call exceptions.
//
// Contract:
// - A handler builds one from the environment it receives (Init first), reads its arguments with Arg and
//   stores its result with SetResult. It never pops: the call instruction that called the handler pops
//   the count and the arguments afterwards.
// - Layout seen from the top of the node's stack: the argument count (an owned Numeric) on top, the
//   arguments below it in declaration order (argument 0 deepest), the caller's result slot below them.
// - Init throws TExCastError when the top is not a Numeric, and TExSysCallError when the count read
//   there is negative or larger than the entries below it, so Arg and SetResult never address a position
//   outside the stack. Arg(i) for i at or above the count throws TExSysCallMissingPar ("parameter #i").
//   SetResult throws TExSysCallError when the stack holds no entry below the arguments.
// - The frame refers to the node and reads positions from the stack's current count: a handler must not
//   push or pop between Init and its last Arg/SetResult.
#pragma once

#include <cstdint>
#include <ostream>

#include "core/TExBase.h"

class TEnvironment;
class TNode;
class TValue;

// Thrown by the system methods with their own messages.
class TExSysCallError : public TExBase {
public:
    explicit TExSysCallError(const char* message) : TExBase(message) {}
    // "Generic error calling system method" immediately followed by the message
    std::ostream& Print(std::ostream& os) const override;
};

class TExSysCallMissingPar : public TExSysCallError {
public:
    explicit TExSysCallMissingPar(const char* message) : TExSysCallError(message) {}
    // "Missing required parameter: " message
    std::ostream& Print(std::ostream& os) const override;
};

class TSysCallArgs {
public:
    TNode* node = nullptr;
    int32_t argumentCount = 0;

    TSysCallArgs() = default;
    // Init(env).
    explicit TSysCallArgs(TEnvironment& env) { Init(env); }

    void Init(TEnvironment& env);
    int32_t Count() const { return argumentCount; }
    // Argument i (0 is the first argument of the call). A stack entry without value is first given an
    // empty owned value, so the reference is always valid.
    TValue& Arg(int32_t i) const;
    // The caller's result slot comes to own a copy of value.
    void SetResult(const TValue& value) const;
};
