// TCallFrame: a call from engine code into a QDL method of a node or port, and the QDL-call exceptions.
//
// Contract:
// - Use in this order: construct (runs Begin: the result slot is pushed when the method's locals start
//   with a TVarReturn, an owned empty value of its type), AddArg / AddArgCopy once per argument in
//   declaration order, Run, Result when the return value is wanted, End. The destructor runs End when it
//   has not run, so an exception from any step (or from inside the method) leaves the node's stack
//   exactly as it was before the frame was built.
// - End cuts the stack back to the depth saved at construction: whatever was pushed above it (the result
//   slot, the arguments, the count, and the entries of a method frame abandoned by an exception) is
//   deleted once, references leave their values alone. Result references die with End.
// - Checks (exact texts in TCallFrame.cpp): an argument beyond the parameter count or of another kind than
//   its parameter (exact comparison: a parameter of type AnyType accepts nothing) is deleted and not
//   pushed; Run requires as many arguments as parameters; Result requires a result slot holding a value
//   of the requested kind.
// - The frame owns nothing but what it pushed; method, node and canvas belong to others.
#pragma once

#include <cstdint>
#include <ostream>

#include "core/TExBase.h"
#include "core/TFlag.h"
#include "core/TRect.h"
#include "qdl/TEnum.h"

class TCanvas;
class TCode;
class TNode;
class TValue;
class TValueHandle;

// Only a base for catching.
class TExQdlCallError : public TExBase {
public:
    explicit TExQdlCallError(const char* message) : TExBase(message) {}
    // "Generic error calling QDL method" immediately followed by the message
    std::ostream& Print(std::ostream& os) const override;
};

class TExQdlCallTooManyPar : public TExQdlCallError {
public:
    explicit TExQdlCallTooManyPar(const char* message) : TExQdlCallError(message) {}
    // "Too many parameters: " message (also thrown for too few)
    std::ostream& Print(std::ostream& os) const override;
};

class TExQdlCallWrongType : public TExQdlCallError {
public:
    explicit TExQdlCallWrongType(const char* message) : TExQdlCallError(message) {}
    // "Parameter type error: " message
    std::ostream& Print(std::ostream& os) const override;
};

class TExQdlCallReturnErr : public TExQdlCallError {
public:
    explicit TExQdlCallReturnErr(const char* message) : TExQdlCallError(message) {}
    // "Error on the return value: " message
    std::ostream& Print(std::ostream& os) const override;
};

// The message of the argument-count check, shared with the call instructions: "method " name
// " requires " n " parameters and only " k " was"/" were" " passed!".
[[noreturn]] void ThrowQdlArgumentCount(const char* method, int32_t parameters, int32_t arguments);

class TCallFrame {
public:
    // Stores the call and runs Begin. method and node must not be null (TExQdlCallError otherwise).
    TCallFrame(TCode* method, TNode* node, int32_t port = -1, TCanvas* canvas = nullptr);
    TCallFrame(const TCallFrame&) = delete;
    TCallFrame& operator=(const TCallFrame&) = delete;
    ~TCallFrame();

    // Checks, then pushes handle (the stack owns it from then on; on a failed check it is deleted). The
    // handle may refer to a value of the caller: the method then writes through it.
    void AddArg(TValueHandle* handle);
    void AddArgCopy(const TValue& value);
    // Checks the count, pushes it as an owned Numeric and runs the method. Runs once.
    void Run();
    // The value in the result slot, valid until End.
    TValue& Result(BasicType kind);
    TRect ResultRect();
    TId ResultId();
    // Removes everything the call left above the saved depth. Runs once; later calls do nothing.
    void End();

    TCode* Method() const { return method_; }
    TNode* Node() const { return node_; }
    int32_t Port() const { return port_; }
    TValueHandle* ResultSlot() const { return resultSlot_; }
    int32_t ArgumentCount() const { return argumentCount_; }
    int32_t ParameterCount() const { return parameterCount_; }

private:
    void Begin();

    TCode* method_;
    TNode* node_;
    TValueHandle* resultSlot_ = nullptr;
    int32_t port_;
    TCanvas* canvas_;
    int32_t argumentCount_ = 0;
    int32_t parameterCount_ = 0;
    int32_t savedDepth_ = 0;
    bool ran_ = false;
    bool ended_ = false;
};
