#include "qdl/TNode.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>

#include "core/TExBase.h"
#include "core/ThrowMessage.h"
#include "core/blockstream.h"
#include "qdl/QdlStream.h"
#include "qdl/TEnvironment.h"
#include "qdl/TExQdl.h"
#include "qdl/TNodeClass.h"
#include "qdl/TNodeClassTable.h"
#include "qdl/TVarTable.h"

namespace {

// BlockCount rounds the file size down; the short last block of the file is a block too.
bool BlockInFile(const blockstream& bs, uint32_t block) {
    return block <= static_cast<uint32_t>(std::max<int32_t>(bs.BlockCount(), 0));
}

} // namespace

// ---- TNodeArray -----------------------------------------------------------------------------------------

const TNodeChild& TNodeArray::Entry(int32_t i) const {
    QdlCheckRange("child index", i, 0, Count());
    return entries_[static_cast<size_t>(i)];
}

TNode* TNodeArray::Get(int32_t i) {
    QdlCheckRange("child index", i, 0, Count());
    TNodeChild& entry = entries_[static_cast<size_t>(i)];
    if (entry.IsLoaded())
        return entry.node;
    if (!stream_)
        QdlMalformed("a child node cannot be read without its report file");
    if (owner_->Depth() + 1 > TNode::MaxDepth) {
        ThrowMessage<TExMalformedQdf>("node tree deeper than ", TNode::MaxDepth, " levels");
    }
    if (!BlockInFile(*stream_, entry.block)) {
        ThrowMessage<TExMalformedQdf>("child record at block ", entry.block, " outside the file");
    }
    for (const TNode* a = owner_; a; a = a->parent) {
        if (a->blockPosition == entry.block) {
            ThrowMessage<TExMalformedQdf>("child record at block ", entry.block,
                                          " is one of its own ancestors");
        }
    }
    TNode* root = owner_->Root();
    // In a sound file every node has a record of its own; a record read twice would let a small file
    // name one large record thousands of times.
    if (root->BlockRead(entry.block))
        ThrowMessage<TExMalformedQdf>("child record at block ", entry.block,
                                      " is already read for another child entry");
    if (root->treeBudget_ == 0)
        QdlMalformed("the node records of the tree hold more bytes than the file");
    // Memory that runs out while a child loads is a load error of the file, like any other, wherever in
    // the run the child is first asked for.
    // (Formatted on the stack: no stream is built for every child, and no heap is needed to report.)
    char what[64];
    std::snprintf(what, sizeof what, " while loading the node record at block %" PRIu32, entry.block);
    return ReportExhaustion(what, [&] {
        auto child = std::make_unique<TNode>(owner_, owner_->classTable, stream_, entry.block);
        // Bind before the entry takes the node: a failed bind leaves the entry unread and nothing dangling.
        TEnvironment env(child.get());
        child->Class()->variables.BindAll(env, Locality::Global);
        root->MarkBlockRead(entry.block);
        root->treeBudget_ -= std::min(root->treeBudget_, child->recordBytes_);
        entry.node = child.release();
        entry.flags |= TNodeChild::Loaded;
        return entry.node;
    });
}

const TNodeArray::TPortIndex& TNodeArray::PortIndex() const {
    if (!portIndex_)
        portIndex_ = std::make_unique<TPortIndex>();
    TPortIndex& index = *portIndex_;
    for (; index.indexed < entries_.size(); ++index.indexed) {
        const int32_t port = entries_[index.indexed].port;
        auto it = std::find_if(index.ports.begin(), index.ports.end(),
                               [&](const TPortIndex::TPortEntries& p) { return p.port == port; });
        if (it == index.ports.end())
            it = index.ports.insert(index.ports.end(), TPortIndex::TPortEntries{port, {}});
        it->indices.push_back(static_cast<int32_t>(index.indexed));
    }
    return index;
}

int32_t TNodeArray::NextOfPort(int32_t port, int32_t previous) const {
    const int64_t start = previous < 0 ? 0 : int64_t(previous) + 1;
    if (start >= Count())
        return -1;
    // The common walk: the next entry belongs to the same port.
    if (entries_[static_cast<size_t>(start)].port == port)
        return static_cast<int32_t>(start);
    for (const TPortIndex::TPortEntries& p : PortIndex().ports) {
        if (p.port != port)
            continue;
        const auto it = std::lower_bound(p.indices.begin(), p.indices.end(), start);
        return it == p.indices.end() ? -1 : *it;
    }
    return -1;
}

void TNodeArray::Append(const TNodeChild& entry) {
    if (entries_.size() == entries_.capacity())
        entries_.reserve(entries_.capacity() ? entries_.capacity() * 3 : 2);
    entries_.push_back(entry);
}

void TNodeArray::Clear() {
    for (TNodeChild& e : entries_) {
        if (e.IsLoaded())
            delete e.node;
        e.node = nullptr;
        e.flags &= static_cast<uint8_t>(~TNodeChild::Loaded);
    }
    entries_.clear();
    entries_.shrink_to_fit();
    portIndex_.reset();
}

// ---- TNode ----------------------------------------------------------------------------------------------

namespace {
int32_t gLiveNodes = 0;
}

int32_t TNode::LiveCount() {
    return gLiveNodes;
}

TNode::TNode(TNode* p, TNodeClassTable* table, blockstream* stream, uint32_t block)
    : children(this, stream), classTable(table), blockPosition(block), parent(p),
      depth_(p ? p->depth_ + 1 : 0) {
    if (!stream)
        QdlMalformed("a node cannot be read without its report file");
    if (!BlockInFile(*stream, block)) {
        ThrowMessage<TExMalformedQdf>("node record at block ", block, " outside the file");
    }
    stream->SetSegment(static_cast<int32_t>(block));
    uint64_t limit = QdlSegmentLimit(*stream);
    if (p)
        limit = std::min(limit, Root()->treeBudget_);
    recordBytes_ = ReadRecord(*stream, limit);
    if (!p) {
        treeBudget_ = limit - recordBytes_;
        MarkBlockRead(block);
    }
    ++gLiveNodes; // only once the node exists: a failed read runs no destructor
}

TNode::TNode(TNode* p, TNodeClassTable* table, TSimpleIStream& record, blockstream* stream)
    : children(this, stream), classTable(table), parent(p), depth_(p ? p->depth_ + 1 : 0) {
    uint64_t limit = QdlSegmentLimit(record);
    recordBytes_ = ReadRecord(record, limit);
    // A root read this way may still read its children from stream: their budget is the file's.
    if (!p)
        treeBudget_ = stream ? QdlSegmentLimit(*stream) : 0;
    ++gLiveNodes;
}

TNode::~TNode() {
    --gLiveNodes;
    globalKeys.Clear();
    passCounters.clear();
    region.Clear();
    oldRegion.Clear();
    // Own values first: children only refer to them and no code runs while the tree is deleted.
    stack.Clear();
    children.Clear();
}

void TNode::MarkBlockRead(uint32_t block) {
    if (block >= readBlocks_.size())
        readBlocks_.resize(std::max<size_t>(size_t(block) + 1, readBlocks_.size() * 2));
    readBlocks_[block] = true;
}

TNode* TNode::Root() {
    TNode* n = this;
    while (n->parent)
        n = n->parent;
    return n;
}

uint64_t TNode::ReadRecord(TSimpleIStream& source, uint64_t limit) {
    TBoundedIStream in(source, limit);
    if (!classTable)
        QdlMalformed("a node cannot be read without a class table");
    indexInParent = QdlReadInt32(in, "node record");
    parentSlot = QdlReadInt32(in, "node record");
    classIndex = QdlReadInt32(in, "node record");
    const TNodeClass* cls = classTable->Class(classIndex);
    if (parent)
        QdlCheckRange("parent slot", parentSlot, 0, static_cast<int64_t>(cls->allowedParents.size()));

    // Child entries: u32 block, int32 port, flags byte, three bytes of padding.
    const uint32_t childCount = QdlReadCount(in, 12, "child list");
    for (uint32_t k = 0; k < childCount; ++k) {
        TNodeChild e;
        e.block = QdlReadUInt32(in, "child entry");
        e.port = QdlReadInt32(in, "child entry");
        // The loaded bit means "target is a node in memory": a file can never say that.
        e.flags = static_cast<uint8_t>(QdlReadUInt8(in, "child entry") & ~TNodeChild::Loaded);
        uint8_t pad[3];
        QdlReadBytes(in, pad, 3, "child entry");
        QdlCheckRange("child port", e.port, 0, cls->ports.Count());
        children.entries_.push_back(e);
    }
    children.entries_.shrink_to_fit();

    const uint32_t handleCount = QdlReadCount(in, 1, "value handle list");
    if (static_cast<int64_t>(handleCount) < cls->variables.slotCount ||
        handleCount > uint32_t(TValueStack::MaxEntries)) {
        ThrowMessage<TExMalformedQdf>("node of class ", cls->name, " stores ", handleCount,
                                      " value handles for ", cls->variables.slotCount,
                                      " class variable slots");
    }
    // Room for every handle at once: pushing them one by one would copy the array once per 16.
    stack.Reserve(handleCount);
    for (uint32_t k = 0; k < handleCount; ++k) {
        auto h = std::make_unique<TValueHandle>();
        if (h->Load(in) != 0)
            QdlMalformed("value handle of a node is cut short");
        stack.Push(h.release());
    }

    uniqueId = QdlReadInt32(in, "node id");

    const uint32_t passCount = QdlReadCount(in, 4, "pass counter list");
    if (static_cast<int64_t>(passCount) != cls->ports.Count()) {
        ThrowMessage<TExMalformedQdf>("node of class ", cls->name, " stores ", passCount,
                                      " pass counters for ", cls->ports.Count(), " ports");
    }
    for (uint32_t k = 0; k < passCount; ++k)
        passCounters.push_back(QdlReadInt32(in, "pass counter"));
    return limit - in.Remaining();
}

TNodeClass* TNode::Class() const {
    if (!classTable)
        QdlMalformed("node without class table");
    return classTable->Class(classIndex);
}

int32_t TNode::MaxPortPass() const {
    int32_t m = 0;
    for (int32_t c : passCounters)
        m = std::max(m, c);
    return m;
}

// ---- TNodePort ------------------------------------------------------------------------------------------

TNodePort::TNodePort(TNode* n, int32_t index) : node(n), portIndex(index), port(n->Class()->Port(index)) {}
