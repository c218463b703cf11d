// Shared helpers of the QDL tests: the record writer (LeRecord), builders for class-table and node
// records whose every field can be changed by one knob (so malformed cases are one line each), a writer
// of block-container files (each in a scratch folder of its own), and a few test-only instructions.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <memory>

#include "core/TRttisClass.h"
#include "core/blockstream.h"
#include "qdl/TCode.h"
#include "qdl/TEnvironment.h"
#include "qdl/TInstruction.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClassTable.h"
#include "qdl/TValue.h"
#include "tests/support/LeRecord.h"
#include "tests/support/TempFolder.h"

namespace qdltest {

// The shared record builder: little-endian fields, TStr form, record heads, class ids.
using Rec = LeRecord;

// Value records (int32 kind + payload).
std::vector<uint8_t> NumValue(double x);
std::vector<uint8_t> StrValue(const char* s);
// Value-handle records.
std::vector<uint8_t> HandleUndefined();                              // mode 0
std::vector<uint8_t> HandleOwned(const std::vector<uint8_t>& value); // mode 1 + value
std::vector<uint8_t> HandleReferenced();                             // mode 2

// The class table used by the tree tests. Class 0 "Root": variables title (String, index 0, "Report")
// and n (Numeric, 2.5); ports "body" (default and allowed class 1) and "foot" (no default, allows
// class 1); one method "M" named by its vtable;
// one system vtable entry. Class 1 "Child": an imported variable title bound to position 0 of either
// parent; port "sub" accepting Child; allowed parents [Root, Child]. Each knob changes one stored field.
struct TableKnobs {
    uint32_t classCount = 2;         // stored class count
    uint32_t rootVarCount = 2;       // stored count of Root's variables
    uint32_t rootVarClassId = 0;     // class id of Root's first variable (0: TVarVariable's)
    int32_t rootVarIndex = 1;        // index of Root's variable n
    int32_t rootSlots = 2;           // slot count of Root's variable table
    int32_t localsSlots = 0;         // slot count of M's locals
    int32_t localsFirst = 0;         // first index of M's locals
    uint32_t instructionClassId = 0; // 0: M has no instructions; else one record with this class id
    int32_t methodLink = 0;          // link of Root's vtable entry
    int32_t sysTable = 0;            // Root's system vtable entry
    int32_t sysIndex = 0;
    int32_t portDefault = 1;    // default class of port "body"
    int32_t portAllowed = 1;    // allowed class of port "body"
    int32_t childParent0 = 0;   // Child's first allowed parent
    int32_t bindingForRoot = 0; // Child's binding under a Root parent
    int32_t topClass = 0;
};
std::vector<uint8_t> ClassTableBytes(const TableKnobs& k = {});

struct ChildEntry {
    uint32_t block;
    int32_t port;
    uint8_t flags;
};

// A node record; the defaults make a Root node with its two variables and two pass counters.
struct NodeRec {
    int32_t indexInParent = -1;
    int32_t parentSlot = -1;
    int32_t classIndex = 0;
    std::vector<ChildEntry> children;
    std::vector<std::vector<uint8_t>> handles = {HandleOwned(StrValue("Report")), HandleOwned(NumValue(2.5))};
    int32_t uniqueId = 1;
    std::vector<int32_t> pass = {0, 0};
    int64_t childCount = -1; // stored counts when >= 0, else the list sizes
    int64_t handleCount = -1;
    int64_t passCount = -1;
};
std::vector<uint8_t> NodeBytes(const NodeRec& n);
// A Child node under a Root (parent slot 0): an undefined entry for its imported variable.
NodeRec ChildRec(int32_t uniqueId);
// The same for a Child under a Child (parent slot 1).
NodeRec GrandChildRec(int32_t uniqueId);

// Writes a block container: each Add starts a new segment and returns its first block.
class QdfWriter {
public:
    QdfWriter();
    ~QdfWriter();
    int32_t Add(const std::vector<uint8_t>& record);
    // The block the next Add will return (records are written one after the other).
    int32_t NextBlock() const { return next_; }
    // Closes the writer and opens the file for reading into bs.
    void OpenForReading(blockstream& bs);
    const std::string& Path() const { return path_; }

private:
    TempFolder folder_;
    std::string path_;
    blockstream out_;
    int32_t next_ = 0;
};

// A Root node (its two class variables on the stack) read from memory with the default class table.
class RootNodeTest : public ::testing::Test {
protected:
    void SetUp() override;
    TEnvironment Env(int32_t port = -1) {
        TEnvironment env(node_.get());
        env.port = port;
        return env;
    }

    TNodeClassTable table_;
    std::unique_ptr<TNode> node_;
};

// ---- test-only instructions -------------------------------------------------------------------------

// Pushes an owned Numeric.
class TTestPush : public TInstruction {
public:
    explicit TTestPush(double x) : TInstruction("TEST PUSH"), x_(x) {}
    void Execute(TEnvironment& env) override { env.Stack().Push(new TValueHandle(TValue(x_))); }

private:
    double x_;
};

// Sets done and counts its Execute and Next calls.
class TTestReturn : public TInstruction {
public:
    TTestReturn() : TInstruction("TEST RETURN") {}
    void Execute(TEnvironment& env) override {
        ++executes;
        env.done = 1;
    }
    void Next(TEnvironment& env) override {
        ++nexts;
        TInstruction::Next(env);
    }
    int executes = 0;
    int nexts = 0;
};

// Jumps to an absolute pc.
class TTestJump : public TInstruction {
public:
    explicit TTestJump(int32_t target) : TInstruction("TEST JUMP"), target_(target) {}
    void Execute(TEnvironment&) override {}
    void Next(TEnvironment& env) override { env.pc = target_; }

private:
    int32_t target_;
};

// Jumps to target the first `times` times it runs, then goes on.
class TTestLoop : public TInstruction {
public:
    TTestLoop(int32_t target, int times) : TInstruction("TEST LOOP"), target_(target), left_(times) {}
    void Execute(TEnvironment&) override {}
    void Next(TEnvironment& env) override {
        if (left_-- > 0)
            env.pc = target_;
        else
            TInstruction::Next(env);
    }

private:
    int32_t target_;
    int left_;
};

// Runs another method on the same node.
class TTestCall : public TInstruction {
public:
    explicit TTestCall(TCodeBase* callee) : TInstruction("TEST CALL"), callee_(callee) {}
    void Execute(TEnvironment& env) override;

private:
    TCodeBase* callee_;
};

// Stores a number through GetVal(index, locality).
class TTestSet : public TInstruction {
public:
    TTestSet(int32_t index, Locality locality, double x)
        : TInstruction("TEST SET"), index_(index), locality_(locality), x_(x) {}
    void Execute(TEnvironment& env) override { env.GetVal(index_, locality_)->AsNumeric() = x_; }

private:
    int32_t index_;
    Locality locality_;
    double x_;
};

// Runs a test's own code (checks, stores) with the environment.
class TTestLambda : public TInstruction {
public:
    explicit TTestLambda(std::function<void(TEnvironment&)> f)
        : TInstruction("TEST LAMBDA"), f_(std::move(f)) {}
    void Execute(TEnvironment& env) override { f_(env); }

private:
    std::function<void(TEnvironment&)> f_;
};

// Records what it sees of the environment.
class TTestProbe : public TInstruction {
public:
    struct Seen {
        int32_t pc, objectBase, stackCount, port;
    };
    explicit TTestProbe(std::vector<Seen>* log) : TInstruction("TEST PROBE"), log_(log) {}
    void Execute(TEnvironment& env) override {
        log_->push_back({env.pc, env.base[1], env.Stack().Count(), env.port});
    }

private:
    std::vector<Seen>* log_;
};

// The system-table builder installed for the whole test binary: table 0 gets SysA, SysB and SysC, table 4
// PortA and PortB; SysC and PortB return the Numeric 1, the others do nothing.
extern int BuilderRuns;

} // namespace qdltest
