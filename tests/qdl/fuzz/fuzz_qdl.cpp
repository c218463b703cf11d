// libFuzzer target: arbitrary bytes as QDL records. The first byte chooses what the rest is read as:
//   0  a class table (from memory); an accepted table is written back and must read back the same;
//   1  a node record, as a root and as a child of a root, against a fixed valid class table, with the
//      child's class variables bound as a lazily read child is;
//   2  a whole report container: the class table in segment 0, the root in the file's last block, every
//      reachable child read (up to a budget), then the tree deleted;
//   3  a class table whose methods are run: every method of class 0 and its ports on a root of class 0,
//      then on a child of each class that accepts class 0 as its first parent, through call frames with
//      an empty argument of each parameter's type; an abort hook ends endless loops.
// Only the two exception families may leave a reader or the machine; a refused class table must be empty,
// deleting a tree must delete exactly the nodes read, and every call must leave the node's stack as it
// found it. A broken invariant traps, so libFuzzer reports it.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/TMemoryStream.h"
#include "core/blockstream.h"
#include "qdl/QdlAbort.h"
#include "qdl/RegisterQdlClasses.h"
#include "qdl/TCallFrame.h"
#include "qdl/TEnvironment.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TNodeClassTable.h"
#include "qdl/TVarBase.h"
#include "tests/qdl/TestSystemTables.h"
#include "tests/support/FuzzLimits.h"
#include "tests/support/FuzzTarget.h"
#include "tests/support/ThrownText.h"

namespace {

// Root (title String, n Numeric; ports body and foot) and Child (imported title bound to position 0 of
// either parent; port sub; allowed parents Root and Child), as the seed corpus uses them.
TNodeClassTable& FixedTable() {
    static TNodeClassTable* table = [] {
        auto* t = new TNodeClassTable();
        auto* root = new TNodeClass("Root");
        auto* title = new TVarVariable("title", BasicType::String);
        title->SetValue(TValue("Report"));
        root->variables.Append(title);
        root->variables.Append(new TVarVariable("n", BasicType::Numeric));
        root->variables.AssignIndexes();
        root->ports.Append(new TPort("body"));
        root->ports.Append(new TPort("foot"));
        auto* child = new TNodeClass("Child");
        auto* imported = new TVarImported("title");
        imported->SetType(BasicType::String);
        imported->bindings = {0, 0};
        child->variables.Append(imported);
        child->variables.AssignIndexes();
        child->ports.Append(new TPort("sub"));
        child->allowedParents = {0, 1};
        t->Append(root);
        t->Append(child);
        t->topClass = 0;
        return t;
    }();
    return *table;
}

// A valid Root record: no children, its two variables, unique id 1, two pass counters.
const std::vector<uint8_t>& RootRecord() {
    static const std::vector<uint8_t> bytes = [] {
        TMemoryOStream out;
        for (int32_t v : {-1, -1, 0, 0}) // index in parent, parent slot, class, child count
            WriteInt32(out, v);
        WriteInt32(out, 2); // handles
        TValueHandle(TValue("Report")).Save(out);
        TValueHandle(TValue(2.5)).Save(out);
        for (int32_t v : {1, 2, 0, 0}) // unique id, pass counter count, counters
            WriteInt32(out, v);
        return out.Bytes();
    }();
    return bytes;
}

// Runs f; false when it threw one of the two families, whose text must then say something.
template <class F> bool Guarded(F&& f) {
    std::string text;
    if (!Threw(std::forward<F>(f), &text))
        return true;
    FUZZ_CHECK(!text.empty());
    return false;
}

void ClassTable(const uint8_t* data, size_t size) {
    TNodeClassTable table;
    TMemoryIStream in(data, size);
    if (!Guarded([&] { table.Load(in); })) {
        FUZZ_CHECK(table.Count() == 0);
        return;
    }
    std::ostream null(nullptr);
    for (int32_t i = 0; i < table.Count(); ++i)
        for (int32_t k = 0; k < table.At(i)->codes.Count(); ++k)
            table.At(i)->codes.At(k)->Print(null);
    // Save renumbers the variables, so a table written back may be refused (a method table whose first
    // index leaves no room); one that reads back must then write the same bytes again.
    TMemoryOStream first;
    FUZZ_CHECK(table.Save(first) == 0);
    TNodeClassTable again;
    TMemoryIStream in2(first.Bytes());
    if (!Guarded([&] { again.Load(in2); }))
        return;
    TMemoryOStream second;
    FUZZ_CHECK(again.Save(second) == 0);
    FUZZ_CHECK(first.Bytes() == second.Bytes());
}

void NodeRecord(const uint8_t* data, size_t size) {
    TNodeClassTable& table = FixedTable();
    const int32_t live = TNode::LiveCount();
    std::ostream null(nullptr);
    Guarded([&] {
        TMemoryIStream in(data, size);
        TNode node(nullptr, &table, in);
        node.stack.Dump(null);
        FUZZ_CHECK(node.passCounters.size() == static_cast<size_t>(node.Class()->ports.Count()));
        FUZZ_CHECK(node.stack.Count() >= node.Class()->variables.slotCount);
    });
    TMemoryIStream rootIn(RootRecord());
    TNode root(nullptr, &table, rootIn);
    Guarded([&] {
        TMemoryIStream in(data, size);
        auto child = std::make_unique<TNode>(&root, &table, in);
        TEnvironment env(child.get());
        child->Class()->variables.BindAll(env, Locality::Global);
        child->stack.Dump(null);
    });
    FUZZ_CHECK(TNode::LiveCount() == live + 1);
}

// Reads every child below node, depth first, while the budget lasts.
void Walk(TNode* node, int& budget) {
    for (int32_t i = 0; i < node->children.Count() && budget > 0; ++i) {
        --budget;
        TNode* child = nullptr;
        if (Guarded([&] { child = node->children.Get(i); })) {
            FUZZ_CHECK(child->parent == node && child->Depth() == node->Depth() + 1);
            FUZZ_CHECK(node->children.Entry(i).IsLoaded());
            Walk(child, budget);
        } else {
            FUZZ_CHECK(!node->children.Entry(i).IsLoaded());
        }
    }
}

void Container(const uint8_t* data, size_t size) {
    FuzzWriteScratch(data, size);
    blockstream bs;
    if (bs.Open(FuzzScratchPath().c_str(), true) != 0)
        return;
    TNodeClassTable table;
    bs.SetSegment(0);
    if (!Guarded([&] { table.Load(bs); }))
        return;
    const int32_t live = TNode::LiveCount();
    const uint32_t last =
        static_cast<uint32_t>((size + blockstream::BlockSize - 1) / blockstream::BlockSize) - 1;
    std::unique_ptr<TNode> root;
    if (!Guarded([&] { root = std::make_unique<TNode>(nullptr, &table, &bs, last); }))
        return;
    int budget = 300;
    Walk(root.get(), budget);
    root.reset();
    FUZZ_CHECK(TNode::LiveCount() == live);
}

// Says "aborted" from its ninth question on, so report code runs a few thousand instructions at most.
class TStopSoon : public TQdlAbortHook {
public:
    bool IsAborted() override { return ++asked_ > 8; }

private:
    int asked_ = 0;
};

// A node of class cls as a file gives it: one owned Numeric per class-variable slot, a pass counter per
// port; a child is bound to its parent as a lazily read child is.
std::unique_ptr<TNode> MakeNode(TNodeClassTable& table, int32_t cls, TNode* parent) {
    const TNodeClass* c = table.Class(cls);
    TMemoryOStream rec;
    WriteInt32(rec, parent ? 0 : -1); // index in parent
    WriteInt32(rec, parent ? 0 : -1); // parent slot
    WriteInt32(rec, cls);
    WriteUInt32(rec, 0); // children
    WriteUInt32(rec, static_cast<uint32_t>(c->variables.slotCount));
    for (int32_t i = 0; i < c->variables.slotCount; ++i)
        TValueHandle(TValue(1.0)).Save(rec);
    WriteInt32(rec, 1); // unique id
    WriteUInt32(rec, static_cast<uint32_t>(c->ports.Count()));
    for (int32_t i = 0; i < c->ports.Count(); ++i)
        WriteInt32(rec, 0);
    TMemoryIStream in(rec.Bytes());
    auto node = std::make_unique<TNode>(parent, &table, in);
    if (parent) {
        TEnvironment env(node.get());
        node->Class()->variables.BindAll(env, Locality::Global);
    }
    return node;
}

// Runs every method of the node's class and of its ports; each call must leave the stack as it was.
void RunMethods(TNode& node) {
    TNodeClass* c = node.Class();
    const int32_t depth = node.stack.Count();
    auto run = [&](TCode* method, int32_t port) {
        Guarded([&] {
            TCallFrame frame(method, &node, port);
            for (int32_t i = 0; i < frame.ParameterCount(); ++i) {
                TValue arg;
                arg.SetType(method->locals.Param(i)->type);
                frame.AddArgCopy(arg);
            }
            frame.Run();
            if (frame.ResultSlot())
                frame.Result(frame.ResultSlot()->Kind());
        });
        FUZZ_CHECK(node.stack.Count() == depth);
        FUZZ_CHECK(TCode::CallDepth() == 0);
    };
    for (int32_t k = 0; k < c->codes.Count(); ++k)
        run(c->codes.At(k), -1);
    for (int32_t p = 0; p < c->ports.Count(); ++p)
        for (int32_t k = 0; k < c->ports.At(p)->codes.Count(); ++k)
            run(c->ports.At(p)->codes.At(k), p);
    std::ostream null(nullptr);
    node.stack.Dump(null);
}

void RunCode(const uint8_t* data, size_t size) {
    TNodeClassTable table;
    TMemoryIStream in(data, size);
    if (!Guarded([&] { table.Load(in); }) || table.Count() == 0)
        return;
    TStopSoon stop;
    SetQdlAbortHook(&stop, 512);
    Guarded([&] {
        std::unique_ptr<TNode> root = MakeNode(table, 0, nullptr);
        RunMethods(*root);
        for (int32_t c = 0; c < table.Count(); ++c) {
            const std::vector<int32_t>& parents = table.Class(c)->allowedParents;
            if (parents.empty() || parents[0] != 0)
                continue;
            Guarded([&] {
                std::unique_ptr<TNode> child = MakeNode(table, c, root.get());
                RunMethods(*child);
                RunMethods(*root);
            });
        }
    });
    SetQdlAbortHook(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        RegisterQdlClasses();
        SetSystemTableBuilder(qdltest::FillTestSystemTables);
        BuildSystemTablesOnce();
        return true;
    }();
    (void)ready;
    if (size == 0 || size > kMaxFuzzInput)
        return 0;
    switch (data[0] % 4) {
    case 0:
        ClassTable(data + 1, size - 1);
        break;
    case 1:
        NodeRecord(data + 1, size - 1);
        break;
    case 2:
        Container(data + 1, size - 1);
        break;
    default:
        RunCode(data + 1, size - 1);
        break;
    }
    return 0;
}
