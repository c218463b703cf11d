// What opening a report costs per entry for the shapes of input whose cost once grew faster than the
// file: an attachment directory of many entries, a node of many value handles, a node of many children,
// and many child entries naming one record (refused after the first). Each shape runs at two sizes; a
// time per entry that stays flat from the small size to the large one means linear work.
//
//     ./build/bench/large_input_bench
//
// The files are made once per size in a scratch folder: the class table through the report author, the
// large records appended by hand in the container's block format.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TAttachmentList.h"
#include "core/blockstream.h"
#include "engine/TNodeStreamer.h"
#include "qdl/TExQdl.h"
#include "qdl/TNode.h"
#include "tests/support/ContainerWriter.h"
#include "tests/support/LeRecord.h"
#include "tests/support/QdlRecords.h"
#include "tests/support/TempFolder.h"
#include "tools/TReportAuthor.h"

namespace {

// Class R (one port "body" for C) over class C; the root R has one child C, whose record the shared
// shape names again and again.
constexpr const char* kReport = "class R\n"
                                "  port body default C\n"
                                "    allow C\n"
                                "  end\n"
                                "end\n"
                                "class C\n"
                                "  parents R\n"
                                "end\n"
                                "node R\n"
                                "  node C in body\n"
                                "  end\n"
                                "end\n";

TempFolder& Scratch() {
    static TempFolder folder;
    return folder;
}

// A node record: no children but those given (port body, no flags), `handles` undefined value handles, one
// pass counter per port.
std::vector<uint8_t> NodeRecord(int32_t classIndex, int32_t parentSlot, const std::vector<uint32_t>& children,
                                uint32_t handles, int32_t ports) {
    qdltest::NodeRec r;
    r.parentSlot = parentSlot;
    r.classIndex = classIndex;
    r.handles.assign(handles, qdltest::HandleUndefined());
    r.pass.assign(static_cast<size_t>(ports), -1);
    for (uint32_t block : children)
        r.children.push_back({block, 0, 0});
    return qdltest::NodeBytes(r);
}

// The author's file with a new root appended: `children` child entries (fresh records when distinct,
// else all naming the author's one child) and `handles` value handles.
std::string ReportFile(const std::string& name, int64_t children, bool distinct, uint32_t handles) {
    const std::string base = Scratch().File("base.qdf");
    MakeQdf(kReport, "bench.qdt", Scratch().Path(), base);
    uint32_t sharedChild;
    {
        TNodeStreamer streamer(base.c_str());
        std::unique_ptr<TNode> root(streamer.LoadRoot());
        sharedChild = root->children.Entry(0).block;
    }
    ContainerWriter writer(ReadWholeFile(base));
    std::vector<uint32_t> entries;
    for (int64_t i = 0; i < children; ++i)
        entries.push_back(distinct ? static_cast<uint32_t>(writer.Add(NodeRecord(1, 0, {}, 0, 0)))
                                   : sharedChild);
    const int32_t root = writer.Add(NodeRecord(0, -1, entries, handles, 1));
    std::string& file = writer.Bytes();
    for (int b = 0; b < 4; ++b) // the header's root segment, after the magic
        file[4 + 4 + static_cast<size_t>(b)] = static_cast<char>(static_cast<uint32_t>(root) >> (8 * b));
    const std::string path = Scratch().File(name);
    WriteWholeFile(path, file);
    return path;
}

void ReportPerEntry(benchmark::State& state, int64_t entries) {
    state.SetItemsProcessed(state.iterations() * entries);
    state.counters["ns_per_entry"] =
        benchmark::Counter(static_cast<double>(entries) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AttachmentDirectory(benchmark::State& state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    ContainerWriter file;
    file.Add({});
    std::vector<int32_t> segments;
    for (uint32_t i = 0; i < n; ++i)
        segments.push_back(file.Add(LeRecord().u32(0).bytes));
    LeRecord directory;
    directory.u32(kAttachmentMagic).u32(kAttachmentVersion).u32(n);
    for (int32_t s : segments)
        directory.u32(static_cast<uint32_t>(s)).u32(0);
    const int32_t at = file.Add(directory.bytes);
    const std::string path = Scratch().File("directory.qdf");
    file.Save(path);
    for (auto _ : state) {
        blockstream in;
        in.Open(path.c_str(), true);
        TAttachmentList list;
        list.Read(in, at);
        benchmark::DoNotOptimize(list.Count());
    }
    ReportPerEntry(state, n);
}

void BM_NodeOfManySlots(benchmark::State& state) {
    const std::string path = ReportFile("slots.qdf", 0, true, static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        TNodeStreamer streamer(path.c_str());
        std::unique_ptr<TNode> root(streamer.LoadRoot());
        benchmark::DoNotOptimize(root->stack.Count());
    }
    ReportPerEntry(state, state.range(0));
}

void BM_NodeOfManyChildren(benchmark::State& state) {
    const std::string path = ReportFile("children.qdf", state.range(0), true, 0);
    for (auto _ : state) {
        TNodeStreamer streamer(path.c_str());
        std::unique_ptr<TNode> root(streamer.LoadRoot());
        for (int32_t i = 0; i < root->children.Count(); ++i)
            benchmark::DoNotOptimize(root->children.Get(i));
    }
    ReportPerEntry(state, state.range(0));
}

void BM_EntriesNamingOneRecord(benchmark::State& state) {
    const std::string path = ReportFile("shared.qdf", state.range(0), false, 0);
    for (auto _ : state) {
        TNodeStreamer streamer(path.c_str());
        std::unique_ptr<TNode> root(streamer.LoadRoot());
        int32_t refused = 0;
        for (int32_t i = 0; i < root->children.Count(); ++i) {
            try {
                root->children.Get(i);
            } catch (const TExMalformedQdf&) {
                ++refused;
            }
        }
        benchmark::DoNotOptimize(refused);
    }
    ReportPerEntry(state, state.range(0));
}

} // namespace

BENCHMARK(BM_AttachmentDirectory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeOfManySlots)->Arg(16384)->Arg(262144)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeOfManyChildren)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntriesNamingOneRecord)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
