// The seed corpus of fuzz_qdl (written by tests/qdl/fuzz/make_corpus.py) holds valid records, so the
// fuzzer starts from inputs that reach deep into the readers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "QdlTestSupport.h"
#include "core/TMemoryStream.h"
#include "core/blockstream.h"
#include "qdl/TCallFrame.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TNodeClassTable.h"

using namespace qdltest;

namespace {

std::vector<uint8_t> Seed(const char* name) {
    std::ifstream f(std::string(QDL_FUZZ_CORPUS_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

} // namespace

TEST(SeedCorpusTest, ClassTableSeedIsTheTestsTable) {
    std::vector<uint8_t> seed = Seed("class_table");
    ASSERT_FALSE(seed.empty());
    EXPECT_EQ(seed[0], 0); // the fuzzer's selector
    EXPECT_EQ(std::vector<uint8_t>(seed.begin() + 1, seed.end()), ClassTableBytes());
}

TEST(SeedCorpusTest, ContainerSeedIsAWholeTree) {
    std::vector<uint8_t> seed = Seed("container_tree");
    ASSERT_GT(seed.size(), 1u);
    QdfWriter file; // only for its scratch path
    {
        std::ofstream f(file.Path(), std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(seed.data() + 1),
                static_cast<std::streamsize>(seed.size() - 1));
    }
    blockstream bs;
    ASSERT_EQ(bs.Open(file.Path().c_str(), true), 0);
    TNodeClassTable table;
    bs.SetSegment(0);
    table.Load(bs);
    const uint32_t last = static_cast<uint32_t>((seed.size() - 1 + 127) / 128 - 1);
    TNode root(nullptr, &table, &bs, last);
    ASSERT_EQ(root.children.Count(), 2);
    EXPECT_EQ(root.children.Get(0)->children.Get(0)->uniqueId, 12);
    EXPECT_EQ(root.children.Get(1)->uniqueId, 13);
}

// The seed of the machine mode, written by the corpus script from its own encoding of the instruction
// records, loads and computes what its comment says: Count(3) loops three times, appending to s, and
// returns 3 + SysC(5).
TEST(SeedCorpusTest, RunSeedComputesWithEveryFamilyOfInstructions) {
    std::vector<uint8_t> seed = Seed("run_methods");
    ASSERT_GT(seed.size(), 1u);
    EXPECT_EQ(seed[0], 3);
    TMemoryIStream in(seed.data() + 1, seed.size() - 1);
    TNodeClassTable table;
    table.Load(in);
    EXPECT_EQ(in.Remaining(), 0u);
    NodeRec rec;
    rec.handles = {HandleOwned(StrValue(""))};
    rec.pass = {};
    TMemoryIStream nodeIn(NodeBytes(rec));
    TNode node(nullptr, &table, nodeIn);
    TCallFrame frame(table.Class(0)->codes.Find("Count"), &node);
    frame.AddArgCopy(TValue(3.0));
    frame.Run();
    EXPECT_EQ(frame.Result(BasicType::Numeric).AsNumeric(), 4);
    frame.End();
    EXPECT_EQ(node.stack.Count(), 1);
    EXPECT_STREQ(node.stack.At(0)->AsText(), "ababab");
}
