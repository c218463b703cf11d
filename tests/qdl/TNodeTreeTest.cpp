// The node tree read lazily from a block container.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "QdlTestSupport.h"
#include "core/TMemoryStream.h"
#include "core/blockstream.h"
#include "qdl/TExQdl.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TNodeClassTable.h"
#include "tests/support/ThrownText.h"

using namespace qdltest;

namespace {

// A report file: segment 0 the class table, then the node records the test adds.
class TreeTest : public ::testing::Test {
protected:
    void WriteTable(const TableKnobs& k = {}) {
        tableBytes_ = ClassTableBytes(k);
        writer_.Add(tableBytes_);
    }
    // Closes the file, reads the class table and the root at rootBlock.
    std::unique_ptr<TNode> Open(int32_t rootBlock) {
        writer_.OpenForReading(bs_);
        bs_.SetSegment(0);
        try {
            table_.Load(bs_);
            return std::make_unique<TNode>(nullptr, &table_, &bs_, static_cast<uint32_t>(rootBlock));
        } catch (const TExBase& e) {
            ADD_FAILURE() << e.Text().c_str();
            throw;
        }
    }

    ContainerFile writer_;
    blockstream bs_;
    TNodeClassTable table_;
    std::vector<uint8_t> tableBytes_;
};

} // namespace

TEST_F(TreeTest, ChildrenAreReadOnceAndOnlyWhenAsked) {
    WriteTable();
    const int32_t live = TNode::LiveCount();
    const int32_t a = writer_.Add(NodeBytes(ChildRec(11)));
    const int32_t junk = writer_.Add({0xFF, 0xFF, 0xFF, 0x7F, 0x01}); // never read: not a node record
    const int32_t c = writer_.Add(NodeBytes(ChildRec(13)));
    NodeRec root;
    root.children = {{uint32_t(a), 0, 0}, {uint32_t(junk), 1, 0}, {uint32_t(c), 1, 0}};
    std::unique_ptr<TNode> tree = Open(writer_.Add(NodeBytes(root)));
    EXPECT_EQ(TNode::LiveCount(), live + 1);

    TNode* first = tree->children.Get(0);
    EXPECT_EQ(first->uniqueId, 11);
    EXPECT_EQ(first->parent, tree.get());
    EXPECT_EQ(tree->children.Get(0), first); // read once
    EXPECT_EQ(tree->children.Get(2)->uniqueId, 13);
    EXPECT_EQ(TNode::LiveCount(), live + 3);
    EXPECT_FALSE(tree->children.Entry(1).IsLoaded());

    // The imported variable shares the parent's value: writes through it reach the parent.
    EXPECT_EQ(first->stack.At(0)->Value(), tree->stack.At(0)->Value());
    first->stack.At(0)->AsString() = "Changed";
    EXPECT_STREQ(tree->stack.At(0)->AsText(), "Changed");
    EXPECT_STREQ(tree->children.Get(2)->stack.At(0)->AsText(), "Changed");

    // Deleting the root deletes exactly the nodes read.
    tree.reset();
    EXPECT_EQ(TNode::LiveCount(), live);
}

TEST_F(TreeTest, StoredLoadedBitIsCleared) {
    WriteTable();
    const int32_t a = writer_.Add(NodeBytes(ChildRec(5)));
    NodeRec root;
    root.children = {{uint32_t(a), 0, 0x03}}; // "loaded" and "disposed" as stored
    std::unique_ptr<TNode> tree = Open(writer_.Add(NodeBytes(root)));
    EXPECT_FALSE(tree->children.Entry(0).IsLoaded());
    EXPECT_EQ(tree->children.Entry(0).flags, TNodeChild::Disposed);
    EXPECT_EQ(tree->children.Get(0)->uniqueId, 5); // the block number was not taken for a pointer
    EXPECT_EQ(tree->children.Entry(0).flags, TNodeChild::Loaded | TNodeChild::Disposed);
}

TEST_F(TreeTest, FailedBindLeavesTheEntryUnread) {
    TableKnobs k;
    k.bindingForRoot = 1; // binds to the root's n, stored undefined below
    WriteTable(k);
    const int32_t live = TNode::LiveCount();
    const int32_t a = writer_.Add(NodeBytes(ChildRec(5)));
    NodeRec root;
    root.handles = {HandleOwned(StrValue("t")), HandleUndefined()};
    root.children = {{uint32_t(a), 0, 0}};
    std::unique_ptr<TNode> tree = Open(writer_.Add(NodeBytes(root)));
    for (int attempt = 0; attempt < 2; ++attempt) { // the entry stays re-readable
        EXPECT_THROW(tree->children.Get(0), TExMalformedQdf);
        EXPECT_FALSE(tree->children.Entry(0).IsLoaded());
        EXPECT_EQ(TNode::LiveCount(), live + 1);
    }
}

TEST_F(TreeTest, BindingAboveTheParentsClassVariablesIsRejected) {
    TableKnobs k;
    k.bindingForRoot = 2; // the root stores a third handle, but its class has two variables
    WriteTable(k);
    const int32_t a = writer_.Add(NodeBytes(ChildRec(5)));
    NodeRec root;
    root.handles.push_back(HandleOwned(NumValue(1)));
    root.children = {{uint32_t(a), 0, 0}};
    std::unique_ptr<TNode> tree = Open(writer_.Add(NodeBytes(root)));
    EXPECT_THROW(tree->children.Get(0), TExMalformedQdf);
}

TEST_F(TreeTest, RootImportedVariablesCountAsNoType) {
    WriteTable();
    NodeRec root = ChildRec(1); // a Child as root: its imported variable is never bound
    root.parentSlot = -1;
    std::unique_ptr<TNode> tree = Open(writer_.Add(NodeBytes(root)));
    TValueHandle* h = tree->stack.At(0);
    EXPECT_EQ(h->Kind(), BasicType::NoType);
    try {
        h->AsString();
        FAIL() << "no exception";
    } catch (const TExCastError& e) {
        EXPECT_STREQ(e.Text().c_str(), "Type cast error: expected String but got a NoType");
    }
}

TEST_F(TreeTest, ChildLinksIntoTheAncestryOrOutsideTheFileAreRejected) {
    WriteTable();
    const int32_t rootBlock = writer_.NextBlock() + 1; // after the child below
    NodeRec looping = ChildRec(2);
    looping.children = {{uint32_t(rootBlock), 0, 0}}; // a grandchild that is the root again
    const int32_t a = writer_.Add(NodeBytes(looping));
    NodeRec root;
    root.children = {{uint32_t(a), 0, 0}, {uint32_t(rootBlock), 0, 0}, {99999u, 1, 0}};
    ASSERT_EQ(writer_.Add(NodeBytes(root)), rootBlock);
    std::unique_ptr<TNode> tree = Open(rootBlock);
    TNode* child = tree->children.Get(0);
    EXPECT_THROW(child->children.Get(0), TExMalformedQdf); // names its grandparent
    EXPECT_THROW(tree->children.Get(1), TExMalformedQdf);  // names the root itself
    EXPECT_THROW(tree->children.Get(2), TExMalformedQdf);  // outside the file
    EXPECT_THROW(tree->children.Get(3), TExMalformedQdf);  // no such entry
}

TEST_F(TreeTest, TreeDepthIsBounded) {
    WriteTable();
    const int chain = TNode::MaxDepth + 20;
    const int32_t first = writer_.NextBlock();
    for (int i = 0; i < chain; ++i) {
        NodeRec n = i == 0 ? ChildRec(i) : GrandChildRec(i);
        if (i + 1 < chain)
            n.children = {{uint32_t(first + i + 1), 0, 0}};
        ASSERT_EQ(writer_.Add(NodeBytes(n)), first + i);
    }
    NodeRec root;
    root.children = {{uint32_t(first), 0, 0}};
    std::unique_ptr<TNode> tree = Open(writer_.Add(NodeBytes(root)));
    TNode* n = tree.get();
    int depth = 0;
    try {
        while (n->children.Count() > 0) {
            n = n->children.Get(0);
            ++depth;
        }
        FAIL() << "reached the end of the chain";
    } catch (const TExMalformedQdf&) {
    }
    EXPECT_EQ(depth, TNode::MaxDepth);
    EXPECT_EQ(n->Depth(), TNode::MaxDepth);
    EXPECT_STREQ(n->stack.At(0)->AsText(), "Report"); // bound all the way down
}

TEST_F(TreeTest, RecordsNamedAgainAndAgainCannotOutgrowTheFile) {
    WriteTable();
    const std::vector<uint8_t> leaf = NodeBytes(ChildRec(7));
    const int32_t a = writer_.Add(leaf);
    NodeRec root;
    for (int i = 0; i < 200; ++i) // 200 entries, one record
        root.children.push_back({uint32_t(a), 0, 0});
    const std::vector<uint8_t> rootBytes = NodeBytes(root);
    std::unique_ptr<TNode> tree = Open(writer_.Add(rootBytes));
    int read = 0;
    for (int i = 0; i < 200; ++i) {
        try {
            tree->children.Get(i);
            ++read;
        } catch (const TExMalformedQdf&) {
        }
    }
    // Every record read draws from the file's payload; a sound tree never needs more.
    const size_t payload = static_cast<size_t>(bs_.BlockCount() + 1) * blockstream::PayloadSize;
    EXPECT_EQ(read, 1); // a record is read at most once per tree
    EXPECT_LE(rootBytes.size() + static_cast<size_t>(read) * leaf.size(), payload);
}

// Two parents may not share a child record either, and a refused entry stays unread.
TEST_F(TreeTest, ARecordIsReadAtMostOncePerTree) {
    WriteTable();
    const int32_t grandChild = writer_.Add(NodeBytes(GrandChildRec(9)));
    NodeRec a = ChildRec(2), b = ChildRec(3);
    a.children = {{uint32_t(grandChild), 0, 0}};
    b.children = {{uint32_t(grandChild), 0, 0}};
    const int32_t blockA = writer_.Add(NodeBytes(a));
    const int32_t blockB = writer_.Add(NodeBytes(b));
    NodeRec root;
    root.children = {{uint32_t(blockA), 0, 0}, {uint32_t(blockB), 0, 0}};
    std::unique_ptr<TNode> tree = Open(writer_.Add(NodeBytes(root)));
    EXPECT_EQ(tree->children.Get(0)->children.Get(0)->uniqueId, 9);
    TNode* second = tree->children.Get(1);
    EXPECT_EQ(ThrownText([&] { second->children.Get(0); }), "malformed QDF: child record at block " +
                                                                std::to_string(grandChild) +
                                                                " is already read for another child entry");
    EXPECT_FALSE(second->children.Entry(0).IsLoaded());
}

// The walks answer from a port index: entries appended after a walk, ports that are sparse among many
// entries and a cleared list must all answer as a walk over the entries would.
TEST(TNodeTest, PortWalksFollowAppendsAndClear) {
    TNodeArray c(nullptr, nullptr);
    auto entryOn = [](int32_t port) { return TNodeChild{0, nullptr, port, 0}; };
    for (int32_t i = 0; i < 300; ++i)
        c.Append(entryOn(i % 3 == 2 ? 2 : 0)); // rows on port 0, every third entry on port 2
    EXPECT_EQ(c.FirstOfPort(1), -1);
    c.Append(entryOn(1)); // a footer after the rows, appended once the index exists
    c.Append(entryOn(0));
    EXPECT_EQ(c.FirstOfPort(1), 300);
    EXPECT_EQ(c.NextOfPort(1, 300), -1);
    EXPECT_EQ(c.NextOfPort(0, 299), 301);
    for (int32_t port : {0, 2, 3}) {
        for (int32_t prev = -2; prev <= c.Count(); ++prev) {
            int32_t expected = -1;
            for (int32_t i = std::max(prev + 1, 0); i < c.Count() && expected < 0; ++i)
                if (c.Entry(i).port == port)
                    expected = i;
            ASSERT_EQ(c.NextOfPort(port, prev), expected) << "port " << port << " after " << prev;
        }
    }
    c.Clear();
    EXPECT_EQ(c.FirstOfPort(0), -1);
    c.Append(entryOn(1));
    EXPECT_EQ(c.FirstOfPort(1), 0);
    EXPECT_EQ(c.FirstOfPort(0), -1);
}

TEST(TNodeTest, PortWalksAndPassCounters) {
    TMemoryIStream tableIn(ClassTableBytes());
    TNodeClassTable table;
    table.Load(tableIn);
    NodeRec r;
    r.children = {{7, 1, 0}, {8, 0, 0}, {9, 1, 0}};
    r.pass = {3, 7};
    TMemoryIStream in(NodeBytes(r));
    TNode node(nullptr, &table, in);
    const TNodeArray& c = node.children;
    EXPECT_EQ(c.FirstOfPort(1), 0);
    EXPECT_EQ(c.NextOfPort(1, 0), 2);
    EXPECT_EQ(c.NextOfPort(1, 2), -1);
    EXPECT_EQ(c.NextOfPort(0, -5), 1);
    EXPECT_EQ(c.NextOfPort(2, -1), -1);
    EXPECT_EQ(c.NextOfPort(1, INT32_MAX), -1);
    EXPECT_EQ(c.Capacity(), 3u); // exactly the stored count
    EXPECT_EQ(node.MaxPortPass(), 7);
    node.passCounters = {-1, -1};
    EXPECT_EQ(node.MaxPortPass(), 0);
    node.passCounters.clear();
    EXPECT_EQ(node.MaxPortPass(), 0);
    // Without its report file a child cannot be read, and nothing is taken for a node.
    EXPECT_THROW(node.children.Get(0), TExMalformedQdf);
}

TEST(TNodeTest, EmptyRecordAndNodePort) {
    TMemoryIStream tableIn(ClassTableBytes());
    TNodeClassTable table;
    table.Load(tableIn);
    NodeRec r = ChildRec(4);
    TMemoryIStream in(NodeBytes(r));
    TNode node(nullptr, &table, in);
    EXPECT_EQ(node.children.Count(), 0);
    EXPECT_EQ(node.stack.Count(), 1);
    EXPECT_EQ(node.Class(), table.At(1));
    TNodePort np(&node, 0);
    EXPECT_STREQ(np.port->Name(), "sub");
    EXPECT_THROW(TNodePort(&node, 1), TExMalformedQdf);
}
