// Code objects and the machine: the loop, frames, the trace, method lookup and system methods.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "QdlTestSupport.h"
#include "core/TMemoryStream.h"
#include "qdl/QdlTrace.h"
#include "qdl/TCode.h"
#include "qdl/TExQdl.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClassTable.h"
#include "qdl/TSystemCode.h"
#include "qdl/TVarBase.h"
#include "tests/support/ScopedState.h"

using namespace qdltest;

namespace {

class MachineTest : public RootNodeTest {
protected:
    // A method whose locals are a NoType return and `locals` Numeric variables with default 4.
    static std::unique_ptr<TCode> Method(int locals) {
        // A new TCode already holds its return variable, so only the Numeric locals are added
        // here.
        auto code = std::make_unique<TCode>("test");
        for (int i = 0; i < locals; ++i) {
            auto* v = new TVarVariable("x", BasicType::Numeric);
            v->SetValue(TValue(4.0));
            code->locals.Append(v);
        }
        // Has to follow the last Append. The locals then get the indexes 0, 1 and so on from the
        // frame base, which the tests use with Locality::Object.
        code->locals.AssignIndexes();
        return code;
    }
};

// Switches the instruction trace on into a string for one test.
struct TraceCapture {
    // Declared first because log takes its address, and members are destroyed in reverse order, so
    // the stream outlives both settings.
    std::ostringstream out;
    ScopedValue<std::ostream*> log{PlaceLog, &out};
    ScopedValue<int> trace{QdlTraceOn, 1};
};

} // namespace

TEST_F(MachineTest, MethodWithoutLocalsPushesAndPopsNothing) {
    std::vector<TTestProbe::Seen> seen;
    auto code = Method(0);
    code->instructions.Append(new TTestProbe(&seen));
    // A method has to end in a return: running off the last instruction is an error, as
    // RejectsPcOutsideTheMethod shows.
    code->instructions.Append(new TTestReturn());
    TEnvironment env = Env();
    code->Execute(env);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].objectBase, 2); // the frame starts above the two class variables
    EXPECT_EQ(seen[0].stackCount, 2);
    EXPECT_EQ(node_->stack.Count(), 2);
}

TEST_F(MachineTest, ReturnFirstRunsExactlyThatInstruction) {
    auto code = Method(0);
    auto* ret = new TTestReturn();
    code->instructions.Append(ret);
    // Stands behind the return as a tripwire: if the loop went on, this would push an entry.
    code->instructions.Append(new TTestPush(1));
    TEnvironment env = Env();
    code->Execute(env);
    EXPECT_EQ(ret->executes, 1);
    EXPECT_EQ(ret->nexts, 1); // Next still runs after done is set
    EXPECT_EQ(node_->stack.Count(), 2);
}

TEST_F(MachineTest, LocalsLiveInTheFrameAndArePoppedAtTheEnd) {
    auto code = Method(2);
    // The values are copied out while the method runs, because its locals are off the stack once
    // Execute returns.
    double first = 0, second = 0;
    // Changes only local 1, so the checks below tell the two slots apart: local 0 keeps its
    // default 4 and local 1 becomes 7. With the frame base at 2 they are stack entries 2 and 3.
    code->instructions.Append(new TTestSet(1, Locality::Object, 7));
    code->instructions.Append(new TTestLambda([&](TEnvironment& env) {
        EXPECT_EQ(env.Stack().Count(), 4); // 2 class variables + 2 locals
        first = env.GetVal(0, Locality::Object)->AsNumeric();
        second = env.GetVal(1, Locality::Object)->AsNumeric();
    }));
    code->instructions.Append(new TTestReturn());
    TEnvironment env = Env();
    code->Execute(env);
    EXPECT_EQ(first, 4); // initialised from the default
    EXPECT_EQ(second, 7);
    EXPECT_EQ(node_->stack.Count(), 2);
}

TEST_F(MachineTest, RejectsPcOutsideTheMethod) {
    // With two instructions the valid positions are 0 and 1, so 2 is the nearest miss above and -1
    // the nearest below.
    for (int32_t target : {5, -1, 2}) {
        auto code = Method(0);
        code->instructions.Append(new TTestJump(target));
        code->instructions.Append(new TTestReturn());
        TEnvironment env = Env();
        EXPECT_THROW(code->Execute(env), TExMalformedQdf) << target;
    }
    // Without instructions even the starting position 0 is outside the method.
    auto empty = Method(0);
    TEnvironment env = Env();
    EXPECT_THROW(empty->Execute(env), TExMalformedQdf);
}

TEST_F(MachineTest, FrameIndexesAreChecked) {
    TEnvironment env = Env();
    // The frame base is the stack depth of 2, so index -1 is entry 1, the upper class variable.
    // Negative indexes are legal because a method reaches its arguments that way; index 0 would be
    // entry 2, which does not exist yet.
    EXPECT_EQ(env.GetVal(-1, Locality::Object), node_->stack.At(1));
    EXPECT_THROW(env.GetVal(2, Locality::Global), TExMalformedQdf);
    EXPECT_THROW(env.GetVal(0, Locality::Object), TExMalformedQdf);
    EXPECT_THROW(env.GetVal(0, Locality::Trap), TExMalformedQdf);
    // An environment without a node has no value stack to look in, so even a global index of 0 is
    // refused.
    TEnvironment noNode;
    EXPECT_THROW(noNode.GetVal(0, Locality::Global), TExMalformedQdf);
}

TEST_F(MachineTest, EndlessRecursionIsRefused) {
    auto code = Method(0);
    code->instructions.Append(new TTestCall(code.get()));
    code->instructions.Append(new TTestReturn());
    TEnvironment env = Env();
    EXPECT_THROW(code->Execute(env), TExQdlRuntimeError);
    // The depth counter is shared by all methods, so it must return to 0 when the exception
    // unwinds; otherwise later calls would start with part of the limit used up.
    EXPECT_EQ(TCode::CallDepth(), 0);
    // Nesting below the limit runs.
    int depth = 0;
    auto nested = Method(0);
    nested->instructions.Append(new TTestLambda([&](TEnvironment& e) {
        // The outer Execute brings depth to 1 and each nested one adds 1, until MaxCallDepth stops
        // the recursion. Exactly that many calls are then open at once, so the limit itself is
        // still allowed.
        if (++depth < TCode::MaxCallDepth)
            nested->Execute(e);
    }));
    nested->instructions.Append(new TTestReturn());
    EXPECT_NO_THROW(nested->Execute(env));
    EXPECT_EQ(depth, TCode::MaxCallDepth);
}

TEST_F(MachineTest, TraceOfAPortMethod) {
    auto code = Method(1);
    code->instructions.Append(new TTestLambda([](TEnvironment& env) { env.GetVal(0, Locality::Object); }));
    code->instructions.Append(new TTestLoop(0, 1)); // back to pc 0 once
    code->instructions.Append(new TTestReturn());
    TraceCapture trace;
    // The instruction counter runs on across tests, so its value is taken before the run and the
    // expected numbers are counted from it. The loop makes the order of positions 0, 1, 0, 1, 2,
    // hence n + 1 to n + 5.
    const int32_t n = QdlInstructionCounter;
    TEnvironment env = Env(0);
    code->Execute(env);
    std::ostringstream expected;
    // The base is 2 for the two class variables and the top is 3 with the one local. The header is
    // expected twice, since the loop brings the machine back to PC 0.
    const char* header = "\nNew environment at: 2  Stack top: 3  Class: Root Port: ID:0 (body)\n";
    expected << "TEnvironment::GetVal (Idx:0 Locality:1)-><UNDEFINED>\n" // the local's Init
             << header << n + 1 << " PC:0  INSTR: TEST LAMBDA\n"
             << "TEnvironment::GetVal (Idx:0 Locality:1)-><OWNED:4>\n"
             << n + 2 << " PC:1  INSTR: TEST LOOP\n"
             << header << n + 3 << " PC:0  INSTR: TEST LAMBDA\n"
             << "TEnvironment::GetVal (Idx:0 Locality:1)-><OWNED:4>\n"
             << n + 4 << " PC:1  INSTR: TEST LOOP\n"
             << n + 5 << " PC:2  INSTR: TEST RETURN\n";
    EXPECT_EQ(trace.out.str(), expected.str());
}

TEST_F(MachineTest, TraceOfANodeMethodAndTraceOff) {
    auto code = Method(0);
    code->instructions.Append(new TTestReturn());
    {
        // The inner scope ends the capture before the second half, which needs the trace switch
        // off again.
        TraceCapture trace;
        // Port -1 stands for a method of the node itself, and the header then prints ID:BAD in
        // place of a port.
        TEnvironment env = Env(-1);
        code->Execute(env);
        EXPECT_NE(trace.out.str().find("  Class: Root Port: ID:BAD\n"), std::string::npos) << trace.out.str();
    }
    // PlaceLog open but the switch off: nothing is written.
    std::ostringstream quiet;
    PlaceLog = &quiet;
    TEnvironment env = Env();
    code->Execute(env);
    // quiet is a local, so the global pointer must be cleared before the test ends and leaves it
    // dangling.
    PlaceLog = nullptr;
    EXPECT_EQ(quiet.str(), "");
}

TEST(TCodeTableTest, FindPicksTheGreatestLevelAndTheLaterOnTies) {
    struct Entry {
        const char* name;
        int32_t level;
    };
    // The rows cover the order of the rules: the name has to match exactly, including case, before
    // the level counts at all. B at level 9 therefore does not hide A at level 0.
    struct Case {
        std::vector<Entry> entries;
        const char* find;
        int expected; // position in entries, -1 for none
    } cases[] = {
        {{{"A", 1}, {"A", 3}}, "A", 1},
        {{{"A", 3}, {"A", 1}}, "A", 0},
        {{{"A", 2}, {"A", 2}}, "A", 1},
        {{{"A", -1}, {"A", 5}}, "A", 0}, // -1 compares as the greatest unsigned level
        {{{"B", 9}, {"A", 0}}, "A", 1},
        {{{"PrePrintNode", 0}}, "preprintnode", -1},
        {{}, "A", -1},
    };
    for (const Case& c : cases) {
        TCodeTable table;
        std::vector<TCode*> made;
        for (const Entry& e : c.entries) {
            auto* code = new TCode(e.name);
            code->level = e.level;
            table.Append(code);
            // Entries in a row may share name and level, so the pointers are kept and the result
            // is compared by identity.
            made.push_back(code);
        }
        TCode* want = c.expected >= 0 ? made[static_cast<size_t>(c.expected)] : nullptr;
        EXPECT_EQ(table.Find(c.find), want) << c.find << " case " << (&c - cases);
    }
}

TEST(TCodeRecordTest, RoundTripAndCopy) {
    TCode code("Calc");
    code.level = 3;
    // Removes the return variable the constructor put in, so that the Rect return is the only one
    // and comes first.
    code.locals.Clear();
    code.locals.Append(new TVarReturn(BasicType::Rect));
    code.locals.Append(new TVarParameter("p", BasicType::Point, PassingMode::ByReference));
    code.locals.Append(new TVarNOfParm());
    code.locals.Append(new TVarVariable("tmp", BasicType::String));
    // Counts back from the first local: return -3, p -2, the argument count -1, tmp 0.
    code.locals.firstIndex = -3;
    TMemoryOStream out;
    ASSERT_EQ(code.Save(out), 0);
    TMemoryIStream in(out.Bytes());
    TCode back;
    back.Load(in);
    // Load must consume exactly what Save wrote, or records that follow in a stream would be read
    // from the wrong place.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_STREQ(back.Name(), "Calc");
    EXPECT_EQ(back.level, 3);
    EXPECT_EQ(back.locals.Count(), 4); // the initial return variable was replaced, not kept
    // Only tmp takes a slot when the method starts. The three entries with negative indexes are
    // already on the stack from the call.
    EXPECT_EQ(back.locals.slotCount, 1);
    EXPECT_EQ(back.locals.ParamCount(), 1);
    // Clone hands over a new object through its base type, and the unique_ptr takes ownership of
    // it.
    std::unique_ptr<TCodeBase> copy(back.Clone());
    EXPECT_EQ(static_cast<TCode*>(copy.get())->locals.Count(), 4);
}

namespace {
// The handler is a plain function that cannot capture anything, so it leaves what it saw in a
// global.
TEnvironment* gSeenEnv = nullptr;
void RecordEnv(TEnvironment& env) {
    gSeenEnv = &env;
}
} // namespace

TEST(TSystemCodeTest, HandlerGetsTheCallersEnvironment) {
    TSystemCode sys("Probe", RecordEnv);
    TEnvironment env;
    sys.Execute(env);
    // Comparing addresses proves that the handler works on the caller's own environment and not on
    // a copy.
    EXPECT_EQ(gSeenEnv, &env);
    TSystemCode none;
    EXPECT_THROW(none.Execute(env), TExQdlRuntimeError);
}

TEST(TSystemCodeTest, BuilderRunsOncePerProcess) {
    TNodeClassTable first;
    TNodeClassTable second;
    // Two class tables are built here and other tests may have built more, yet the count stays at
    // 1. The checks below would show doubled counts if the system tables were filled again.
    EXPECT_EQ(BuilderRuns, 1);
    EXPECT_TRUE(SystemTablesBuilt);
    EXPECT_EQ(SystemCodeTables[0].Count(), 3);
    EXPECT_EQ(SystemCodeTables[4].Count(), 2);
    EXPECT_EQ(SystemCodeTables[1].Count(), 0);
}

TEST(TSystemCodeTest, ResolveChecksEveryIndex) {
    TNodeClassTable table; // makes sure the tables are built
    TSystemVTable vt;
    // Table 0 has three entries, so 2 is its last valid index and the 3 further down is the first
    // invalid one.
    vt.Append(new TSystemCodeVPointer(0, 2));
    vt.Append(new TSystemCodeVPointer(4, 1));
    vt.Append(new TSystemCodeVPointer(0, 3));   // past the end of table 0
    vt.Append(new TSystemCodeVPointer(1, 0));   // an empty table
    vt.Append(new TSystemCodeVPointer(8, 0));   // no such table
    vt.Append(new TSystemCodeVPointer(-1, -1)); // a default entry
    EXPECT_STREQ(vt.Resolve(0)->Name(), "SysC");
    EXPECT_STREQ(vt.Resolve(1)->Name(), "PortB");
    // Indexes 2 to 5 find an entry that points nowhere, while 6 and -1 lie outside the six entries
    // of vt itself.
    for (int32_t i : {2, 3, 4, 5, 6, -1})
        EXPECT_THROW(vt.Resolve(i), TExMalformedQdf) << i;
}
