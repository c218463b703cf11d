// TQdlFastPath: the machine's way through its most frequent instructions without virtual calls.
//
// Contract:
// - TCode::Execute offers every instruction to Step before it runs the instruction's own Execute and
//   Next. Step either does the whole of what those two would do and returns true, or changes nothing and
//   returns false. It takes an instruction only in the common case: its operands are there inside the
//   frame and of the kinds it expects, no push reaches the stack's capacity or MaxEntries, and no pop
//   would shrink the capacity. Everything else (every failure with its message, every capacity change,
//   every trace line) is left to the instruction's own code, so the stack, its capacity, the values and
//   the errors are exactly those of the general path.
// - The machine calls Step only while the QDL trace is off (a traced instruction writes its own lines).
// - Run goes further: the entries that a run of pushes, operators, assignments and jumps makes and takes
//   again never become handles. It keeps them aside (a reference to a variable's value, or a number) and
//   does what the instructions do to them. Before an instruction it cannot take that way, it pushes those
//   still kept as the handles the general path would hold and runs the instruction as the general loop
//   does (Step, else its own Execute and Next; calls run their methods from there). It returns at the end
//   of the method, at a pc outside the method, before the instruction at which the abort hook is to be
//   asked, and when the trace has been switched on, always with nothing kept aside. Every push, pop and
//   capacity test is counted against the stack as the general path would see it, so the capacity never
//   differs, and the abort hook is asked before the same instruction with the same stack. The sequences
//   compiled code makes for "x := a", "x := a op b" and "if a op b" are taken in one step each.
// - Run reads each instruction once per epoch (from the outermost TCode::Execute on the thread to its
//   end) into its method's TQdlDecodedCode, and looks a local's stack entry up once per invocation. This
//   relies on methods not being changed while QDL code runs: their instructions, the instructions' fields
//   and their variable tables are set by loading and building, between runs of code.
// - What Step saves: a binary operator's result goes into the payload of a popped temporary (an owned
//   operand) instead of a new handle, value and payload; an assignment writes into the variable's
//   payload; kinds are read from the payload's plain kind field.
#pragma once

#include <cstdint>
#include <memory>

class TEnvironment;
class TInstruction;
class TInstructionTable;
class TValue;
class TValueHandle;
class TValueStack;
class TIPushLocal;
class TIPushImmediate;

class TQdlDecodedCode;

class TQdlFastPath {
public:
    // env is the running method's environment (node and code set); instruction is the one at env.pc.
    static bool Step(TEnvironment& env, const TInstruction& instruction);
    // Runs instructions from env.pc for as long as each of them can be taken (see below), then returns
    // with the stack as the general path would have left it; returns at once while the trace is on.
    // epoch: Epoch() as the running method's TCode::Execute had it, invocation: its NewInvocation();
    // cache: that method's.
    static void Run(TEnvironment& env, const TInstructionTable& instructions, TQdlDecodedCode& cache,
                    uint64_t epoch, uint64_t invocation);
    // A number no earlier method invocation on this thread has had.
    static uint64_t NewInvocation();
    // The number of the outermost QDL call running on this thread: outermost (no QDL method running yet)
    // starts a new one. What Run has read of a method holds for one epoch.
    static uint64_t Epoch(bool outermost);

    struct TDecoded; // what Run has read of one instruction

private:
    struct TPending;
    struct TOperand;
    static void DecodeOne(const TEnvironment& env, const TInstruction& instruction, TDecoded& d);
    static void Decode(const TEnvironment& env, const TInstructionTable& instructions, int32_t pc,
                       TDecoded& d);
    static const double* NumberIn(const TValue* value);
    static void Flush(TValueStack& stack, const TPending* pending, int32_t n);
    static bool CanPush(const TValueStack& stack);
    static bool CanTake(const TEnvironment& env, const TValueStack& stack, int32_t n);
    static double* NumberOf(const TValueHandle& handle);
    static TValue* NewNumber(double x);
    static void Own(TValueHandle& h, TValue* value);
    static bool TopTwo(TEnvironment& env, TValueHandle*& left, TValueHandle*& right, double*& l, double*& r);
    static TValueHandle* LocalSlot(const TEnvironment& env, const TIPushLocal& instruction);
    static TValueHandle* SlotAt(const TValueStack& stack, int64_t base, int32_t i);
    static void Resolve(const TValueStack& stack, int64_t base, uint64_t invocation, TDecoded& d);
    static bool PushLocal(TEnvironment& env, const TIPushLocal& instruction);
    static bool PushImmediate(TEnvironment& env, const TIPushImmediate& instruction);
    static bool Binary(TEnvironment& env, const TInstruction& instruction);
    static bool Assign(TEnvironment& env);
    static bool Branch(TEnvironment& env, const TInstruction& instruction);
};

// What Run has read of one method's instructions, kept with the method (TCode) and valid for one epoch:
// each entry carries the number of the epoch that read it. A copy starts empty.
class TQdlDecodedCode {
public:
    TQdlDecodedCode();
    TQdlDecodedCode(const TQdlDecodedCode&);
    TQdlDecodedCode& operator=(const TQdlDecodedCode&);
    ~TQdlDecodedCode();

    void Clear();

private:
    friend class TQdlFastPath;
    std::unique_ptr<TQdlFastPath::TDecoded[]> entries_;
    int32_t size_ = 0;
};
