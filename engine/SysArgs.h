// TSysArgs: the handler side of the built-in calling convention, over TSysCallArgs.
//
// Contract:
// - Construct it first thing in a handler: it checks that the argument count on top of the node's stack
//   is a Numeric (TExCastError otherwise) and keeps it.
// - Each getter fetches argument i (call order, from 0), TExSysCallMissingPar when the call passed fewer,
//   and checks its kind (TExCastError), except Any. The references point into the caller's stack: a
//   by-reference argument is the caller's variable, so changing it changes the variable.
// - Int truncates toward zero through NumericToInt32 (NaN 0, saturating at the int32 range); Mask64 keeps
//   the low 32 bits of the 64-bit truncation (flag masks above 0x7FFFFFFF survive).
// - Reject throws TExSysCallError("error executing system method '': " reason).
#pragma once

#include <cstdint>

#include "qdl/TEnvironment.h"
#include "qdl/TSysCallArgs.h"
#include "qdl/TValue.h"

class TNode;

class TSysArgs {
public:
    explicit TSysArgs(TEnvironment& env);

    TEnvironment& Env() const { return env_; }
    TNode& Node() const { return *env_.node; }

    TValue& Any(int32_t i);
    TValue& Get(int32_t i, BasicType kind);
    double Numeric(int32_t i) { return Get(i, BasicType::Numeric).AsNumeric(); }
    int32_t Int(int32_t i) { return NumericToInt32(Numeric(i)); }
    uint32_t Mask64(int32_t i);
    TStr& String(int32_t i) { return Get(i, BasicType::String).AsString(); }
    const char* Text(int32_t i) { return Get(i, BasicType::String).AsText(); }
    TRect& Rect(int32_t i) { return Get(i, BasicType::Rect).AsRect(); }
    TVector& Point(int32_t i) { return Get(i, BasicType::Point).AsPoint(); }
    TFlag& Flag(int32_t i) { return Get(i, BasicType::Flag).AsFlag(); }
    TId& Id(int32_t i) { return Get(i, BasicType::IndexId).AsId(); }

    void Result(const TValue& v);
    void ResultNumber(double x) { Result(TValue(x)); }
    // 1 for true, 0 for false.
    void ResultTruth(bool b) { Result(TValue(b ? 1.0 : 0.0)); }
    // A String result (null text: the empty text).
    void ResultText(const char* text) { Result(TValue(text ? text : "")); }

    [[noreturn]] static void Reject(const char* reason);

private:
    TEnvironment& env_;
    TSysCallArgs args_;
};
