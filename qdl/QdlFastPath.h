// TQdlFastPath: the machine's way through its most frequent instructions without virtual calls, and
// through calls of QDL methods without making their frames' handles.
//
// Contract:
// - Step: TCode's loop offers an instruction to Step before it runs the instruction's own Execute and
//   Next. Step either does the whole of what those two would do and returns true, or changes nothing and
//   returns false. It takes an instruction only in the common case: its operands are there inside the
//   frame and of the kinds it expects, no push reaches the stack's capacity or MaxEntries, and no pop
//   would shrink the capacity. Everything else (every failure with its message, every capacity change,
//   every trace line) is left to the instruction's own code. The loop calls Step only while the QDL
//   trace is off.
// - Run runs the method of env (env.code) from env.pc on. The entries that pushes, operators,
//   assignments, jumps, pops and calls of QDL methods make and take again never become handles: Run
//   keeps them aside (a reference to a value, a reference to another kept entry, a number, or a
//   constant that is no number, copied only if it becomes a handle) and does what the instructions do
//   to them. The generic assignment and comparisons it takes on references, copies and the stack's own
//   handles alike, and pops of either. A call of a QDL method whose frame can be kept that way (its
//   locals are numbers, parameters, its result slot and its argument count) runs inside Run: its
//   frame's entries are kept aside too, the call depth counts it, and its return cuts the frame back,
//   pops the count and the arguments, all as TIFarControlTransfer and TCode do.
// - Whenever something outside Run is to look at the stack (an instruction Run does not take, the abort
//   hook, the trace, a built-in, a failure), Run first pushes every kept entry as the handle the general
//   path would hold, with the capacity the general path would have reached (Run counts every push and
//   removal by the stack's rules, growth and shrinking included), and then runs that instruction as
//   TCode's loop would (TCode::RunInstruction) in the environment of the frame it belongs to. The abort
//   hook is asked before the same instruction with the same stack; a failure unwinds the frames Run
//   opened as their TCode::Execute would (each cut back to its base, the call depth restored).
// - Run returns when its own method has returned, and when the trace is on and no frame of its own is
//   open, always with nothing kept aside. The sequences compiled code makes for "x := expression",
//   "if expression" and an expression pushed as an argument are taken in one step each when no capacity
//   changes on the way.
// - Run reads each method's instructions once per epoch into its TQdlDecodedCode. An epoch begins with
//   each outermost QDL call, except while a TQdlFrozenCode lives: then one epoch lasts as long as it.
//   This relies on methods not being changed while QDL code runs (or while a TQdlFrozenCode lives):
//   their instructions, the instructions' fields, their variable tables and the node classes' method
//   tables are set by loading and building, between runs of code.
#pragma once

#include <cstdint>
#include <memory>

class TCode;
class TEnvironment;
class TInstruction;
class TNodeClass;
class TValue;
class TValueHandle;
class TValueStack;
class TIPushLocal;
class TIPushImmediate;

class TQdlFastPath {
public:
    // env is the running method's environment (node and code set); instruction is the one at env.pc.
    static bool Step(TEnvironment& env, const TInstruction& instruction);
    // Runs env.code from env.pc as described above. epoch: Epoch() as the method's TCode::Execute had it.
    static void Run(TEnvironment& env, uint64_t epoch);
    // The number of the outermost QDL call running on this thread: outermost (no QDL method running yet)
    // starts a new one unless a TQdlFrozenCode lives. What Run has read of a method holds for one epoch.
    static uint64_t Epoch(bool outermost);

    struct TDecoded;   // what Run has read of one instruction
    struct TFrameInfo; // what a call of a method makes of its frame
    struct TEntry;     // an entry Run keeps aside
    struct TView;      // what Run's steps read and change

private:
    friend class TQdlFrozenCode;
    struct TFrame;
    struct TFrameStack;
    struct TRunner;
    static uint64_t& EpochCounter();
    // Reading methods (QdlFastPathRead.cpp; TableOf and FrameOf inline in QdlFastPathState.h).
    static TDecoded* TableOf(TCode& code, uint64_t epoch, const TNodeClass* nodeClass);
    static TDecoded* ReadMethod(TCode& code, uint64_t epoch, const TNodeClass* nodeClass);
    static void DecodeOne(const TCode& code, const TNodeClass* nodeClass, const TInstruction& instruction,
                          TDecoded& d);
    static const TFrameInfo& FrameOf(TCode& code, uint64_t epoch, const TNodeClass* nodeClass);
    static const TFrameInfo& ReadFrame(TCode& code);
    static const double* NumberIn(const TValue* value);
    static bool CanPush(const TValueStack& stack);
    static bool CanTake(const TEnvironment& env, const TValueStack& stack, int32_t n);
    static double* NumberOf(const TValueHandle& handle);
    static TValue* NewNumber(double x);
    static void Own(TValueHandle& h, TValue* value);
    static bool TopTwo(TEnvironment& env, TValueHandle*& left, TValueHandle*& right, double*& l, double*& r);
    static TValueHandle* LocalSlot(const TEnvironment& env, const TIPushLocal& instruction);
    static bool PushLocal(TEnvironment& env, const TIPushLocal& instruction);
    static bool PushImmediate(TEnvironment& env, const TIPushImmediate& instruction);
    static bool Binary(TEnvironment& env, const TInstruction& instruction);
    static bool Assign(TEnvironment& env);
    static bool Branch(TEnvironment& env, const TInstruction& instruction);
};

// While one lives, nothing changes methods: one epoch lasts from the first one's construction to the
// last one's end, however many outermost calls run meanwhile (a layout calls each node's methods as
// outermost calls, and would otherwise read every method again for every call). Nests; one thread.
class TQdlFrozenCode {
public:
    TQdlFrozenCode();
    ~TQdlFrozenCode();
    TQdlFrozenCode(const TQdlFrozenCode&) = delete;
    TQdlFrozenCode& operator=(const TQdlFrozenCode&) = delete;
    // How many live now (process-wide state: it returns to 0).
    static int32_t Holds();
};

// What Run has read of one method (kept with the method, TCode) for one epoch and one node class (the
// class whose method tables its calls were resolved in). A copy starts empty.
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
    uint64_t epoch_ = 0; // 0: nothing read
    const TNodeClass* nodeClass_ = nullptr;
    std::unique_ptr<TQdlFastPath::TFrameInfo> frame_;
};
