// Node trees of large generated inputs, each of a shape whose cost once grew faster than the file: one
// node of very many value handles, a node of very many children, and many child entries naming one
// record. The bounds are generous (tests/support/ResourceBounds.h): they catch a quadratic copy or a
// record read once per name of it, not a slow machine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "QdlTestSupport.h"
#include "core/blockstream.h"
#include "qdl/TExQdl.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClassTable.h"
#include "tests/support/ResourceBounds.h"
#include "tests/support/ThrownText.h"

using namespace qdltest;

namespace {

// The report file of the tree tests: the class table, then the records each test adds; Open reads the
// table and the root, after Grow has made the file (sparsely) larger when asked.
class LargeTreeTest : public ::testing::Test {
protected:
    void SetUp() override { writer_.Add(ClassTableBytes()); }
    std::unique_ptr<TNode> Open(int32_t rootBlock, off_t growTo = 0) {
        writer_.OpenForReading(bs_);
        if (growTo > 0) {
            bs_.Close();
            if (truncate(writer_.Path().c_str(), growTo) != 0)
                return nullptr;
            bs_.Open(writer_.Path().c_str(), true);
        }
        bs_.SetSegment(0);
        table_.Load(bs_);
        return std::make_unique<TNode>(nullptr, &table_, &bs_, static_cast<uint32_t>(rootBlock));
    }

    ContainerFile writer_;
    blockstream bs_;
    TNodeClassTable table_;
};

} // namespace

// One Root of 262,144 value handles (the most a stack may hold, a 271 KB record): the handles go into an
// array made once, at the capacity pushing them one by one would have reached.
TEST_F(LargeTreeTest, ANodeOfTheMostSlotsOpensInLinearTime) {
    NodeRec root;
    root.handles.resize(TValueStack::MaxEntries, HandleUndefined());
    const int32_t block = writer_.Add(NodeBytes(root));
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<TNode> tree = Open(block);
    EXPECT_EQ(tree->stack.Count(), TValueStack::MaxEntries);
    EXPECT_EQ(tree->stack.Capacity(), static_cast<uint32_t>(TValueStack::MaxEntries)); // a multiple of 16
    EXPECT_LT(ElapsedSince(start), kGenerousSeconds);
}

// 20,000 children, each with a record of its own, all read.
TEST_F(LargeTreeTest, ANodeOfManyChildrenReadsThemAll) {
    constexpr int kChildren = 20000;
    const std::vector<uint8_t> leaf = NodeBytes(ChildRec(7)); // one block each
    const int32_t first = writer_.NextBlock();
    for (int i = 0; i < kChildren; ++i)
        writer_.Add(leaf);
    NodeRec root;
    for (int i = 0; i < kChildren; ++i)
        root.children.push_back({static_cast<uint32_t>(first + i), 0, 0});
    const int32_t rootBlock = writer_.Add(NodeBytes(root));
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<TNode> tree = Open(rootBlock);
    for (int i = 0; i < kChildren; ++i)
        ASSERT_EQ(tree->children.Get(i)->uniqueId, 7);
    EXPECT_LT(ElapsedSince(start), kGenerousSeconds);
}

// 20,000 child entries naming one record of 8,192 value handles, in a sparse 1 GB file whose size would
// let the record be read tens of thousands of times: it is read once, and every other entry naming it
// is refused, so memory stays near one record's worth instead of gigabytes.
TEST_F(LargeTreeTest, ManyEntriesNamingOneRecordReadItOnce) {
    constexpr int kEntries = 20000;
    NodeRec shared = ChildRec(7);
    shared.handles.resize(8192, HandleUndefined());
    const int32_t record = writer_.Add(NodeBytes(shared));
    NodeRec root;
    for (int i = 0; i < kEntries; ++i)
        root.children.push_back({static_cast<uint32_t>(record), 0, 0});
    const int32_t rootBlock = writer_.Add(NodeBytes(root));
    const long before = PeakRssKiB();
    std::unique_ptr<TNode> tree = Open(rootBlock, off_t(1) << 30);
    if (!tree)
        GTEST_SKIP() << "no sparse files here";
    ASSERT_EQ(tree->children.Get(0)->stack.Count(), 8192);
    int refused = 0;
    for (int i = 1; i < kEntries; ++i) {
        const std::string text = ThrownText([&] { tree->children.Get(i); });
        refused += text.find("is already read for another child entry") != std::string::npos;
    }
    EXPECT_EQ(refused, kEntries - 1);
    EXPECT_LT(PeakRssKiB() - before, kGenerousGrowthKiB);
}
