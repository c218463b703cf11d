// How fast the QDL machine runs a plain counting loop: the report code is
//
//     i := 0; while i < n: i := i + 1
//
// assembled directly into a TCode (ten instructions per turn) and run through a TCallFrame on a node
// read from an in-memory record, as the engine runs node methods. Reports instructions per second.
//
//     ./build/bench/qdl_loop_bench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "core/TMemoryStream.h"
#include "core/TSimpleStream.h"
#include "qdl/QdlInstructions.h"
#include "qdl/TCallFrame.h"
#include "qdl/TCode.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TNodeClassTable.h"
#include "qdl/TVarBase.h"

namespace {

template <class T> T* Emit(TCode& code, T* instruction) {
    code.instructions.Append(instruction);
    return instruction;
}

TIPushLocal* PushLocal(TCode& code, int32_t position) {
    auto* i = Emit(code, new TIPushLocal());
    i->variableIndex = position;
    return i;
}

void PushNumber(TCode& code, double x) {
    Emit(code, new TIPushImmediate())->constant = TValueHandle(TValue(x));
}

// Loop(n): locals [RETURN.VALUE, n, NPARM.VALUE, i]; i is local 0, n parameter -2.
TCode* BuildLoop() {
    auto* code = new TCode("Loop");
    TLocalVarTable& locals = code->locals;
    locals.Append(new TVarParameter("n", BasicType::Numeric, PassingMode::ByValue));
    locals.Append(new TVarNOfParm());
    locals.Append(new TVarVariable("i", BasicType::Numeric));
    locals.firstIndex = -2;
    locals.AssignIndexes();
    const int32_t n = 1, i = 3; // list positions

    PushLocal(*code, i); // 0  i := 0
    PushNumber(*code, 0);
    Emit(*code, new TINumAssign());
    PushLocal(*code, i); // 3  loop: i < n ?
    PushLocal(*code, n);
    Emit(*code, new TINumLT());
    Emit(*code, new TIJZero())->offset = 6; // 6  -> 13
    PushLocal(*code, i);                    // 7  i := i + 1
    PushLocal(*code, i);
    PushNumber(*code, 1);
    Emit(*code, new TINumAdd());
    Emit(*code, new TINumAssign());
    Emit(*code, new TIJump())->offset = -10; // 12 -> 3
    Emit(*code, new TIReturn());             // 13
    return code;
}

constexpr int64_t InstructionsFor(int64_t n) {
    return 3 + 10 * n + 4 + 1;
}

// A root node of class 0 without variables or ports.
std::unique_ptr<TNode> MakeNode(TNodeClassTable& table) {
    TMemoryOStream rec;
    WriteInt32(rec, -1); // index in parent
    WriteInt32(rec, -1); // parent slot
    WriteInt32(rec, 0);  // class index
    WriteUInt32(rec, 0); // children
    WriteUInt32(rec, 0); // value handles
    WriteInt32(rec, 1);  // unique id
    WriteUInt32(rec, 0); // pass counters
    TMemoryIStream in(rec.Bytes());
    return std::make_unique<TNode>(nullptr, &table, in);
}

void BM_QdlCountingLoop(benchmark::State& state) {
    const int64_t n = state.range(0);
    TNodeClassTable table;
    auto* nodeClass = new TNodeClass("Bench");
    table.Append(nodeClass);
    TCode* loop = BuildLoop();
    nodeClass->codes.Append(loop);
    std::unique_ptr<TNode> node = MakeNode(table);

    for (auto _ : state) {
        TCallFrame frame(loop, node.get());
        frame.AddArgCopy(TValue(static_cast<double>(n)));
        frame.Run();
        frame.End();
    }
    const int64_t instructions = InstructionsFor(n) * static_cast<int64_t>(state.iterations());
    state.SetItemsProcessed(instructions);
    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
    node.reset();
}

} // namespace

// 300000 turns: about three million instructions per run.
BENCHMARK(BM_QdlCountingLoop)->Arg(300000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
