// Shared helpers of the QDL tests: a Root node read from the records of tests/support/QdlRecords.h, and a
// few test-only instructions. The records and the container files (ContainerFile) are the shared ones of
// tests/support.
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
#include "tests/support/ContainerWriter.h"
#include "tests/support/QdlRecords.h"

namespace qdltest {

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
