// TNode, TNodeArray and TNodePort: the runtime nodes of a report tree, read lazily from the file.
//
// Contract:
// - A node owns its value stack and the children it has read; parent, class table and block stream
//   belong to others (the parent, the node streamer). Parents outlive their children.
// - The node reader takes nothing on trust. It reads the record through a byte budget of the file's
//   size and throws TExMalformedQdf (or passes on a value record's failure as one) when the record is cut
//   short, when the class index is outside the class table, when a child's port is not a port of the
//   class, when there are fewer value handles than the class's slot count, when the number of pass
//   counters differs from the number of ports, or when a child node's parent slot selects no allowed
//   parent. A stored child entry's loaded bit is cleared on reading: only Get sets it.
// - TNodeArray::Get reads a child on first access: it rejects a block outside the file, a block already
//   on the node's ancestor chain, a block whose record the tree has already read for another entry and
//   a tree deeper than MaxDepth (TExMalformedQdf); it binds the new node's class variables (locality
//   Global) and only then stores it and sets the loaded bit. When reading or binding fails the new node
//   is deleted and the entry stays unread; memory that runs out meanwhile throws TExOutOfMemory naming
//   the block.
// - The root is read without binding: its imported variables stay as read (undefined handles, which
//   count as NoType).
// - All node records of one tree together may not hold more bytes than the file's payload (in a sound
//   file they are disjoint segments): the root keeps that budget and every child read draws from it, so
//   child entries that name the same records again and again cannot make the tree grow beyond the size
//   of the file.
// - Deleting a node clears its keys, counters and regions, deletes its stack entries (references only
//   drop their reference), then deletes the children it has read. Nothing is written back.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "core/TKeyTable.h"
#include "core/TRegion.h"
#include "qdl/TValue.h"

class TCanvas;
class TNode;
class TNodeClass;
class TNodeClassTable;
class TPort;
class TSimpleIStream;
class blockstream;
struct TFlag;
struct TPlacePar;
struct TPlaceRet;

// One child entry: the block of its record, the node once read, its port and its flags.
struct TNodeChild {
    static constexpr uint8_t Loaded = 0x01;   // node is a read node owned by the array
    static constexpr uint8_t Disposed = 0x02; // carried from the file, not interpreted

    uint32_t block = 0;
    TNode* node = nullptr;
    int32_t port = -1;
    uint8_t flags = 0;

    bool IsLoaded() const { return (flags & Loaded) != 0; }
};

class TNodeArray {
public:
    TNodeArray(TNode* owner, blockstream* stream) : owner_(owner), stream_(stream) {}
    TNodeArray(const TNodeArray&) = delete;
    TNodeArray& operator=(const TNodeArray&) = delete;
    ~TNodeArray() { Clear(); }

    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    uint32_t Capacity() const { return static_cast<uint32_t>(entries_.capacity()); }
    // Entry i (checked: TExMalformedQdf outside the list).
    const TNodeChild& Entry(int32_t i) const;
    // Child i, read from the file on first access.
    TNode* Get(int32_t i);
    // The first entry after previous (from 0 when previous < 0) whose port is port; -1 when none.
    // Looked up in an index of each port's entries, so a port whose children come after thousands of
    // others (a footer after the rows) costs no walk over them on every page.
    int32_t NextOfPort(int32_t port, int32_t previous) const;
    int32_t FirstOfPort(int32_t port) const { return NextOfPort(port, -1); }

    // Appends an entry (capacity 2, 6, 18, ...: grows by twice its size when full).
    void Append(const TNodeChild& entry);
    // Deletes every read child and forgets the entries.
    void Clear();
    blockstream* Stream() const { return stream_; }

private:
    friend class TNode;
    // The entry indices of each port, ascending. Built on first use; entries are only ever appended or
    // cleared, so it covers entries_[0, indexed).
    struct TPortIndex {
        struct TPortEntries {
            int32_t port;
            std::vector<int32_t> indices;
        };
        std::vector<TPortEntries> ports;
        size_t indexed = 0;
    };
    // The index, brought up to date with entries that were added since it was last used.
    const TPortIndex& PortIndex() const;

    std::vector<TNodeChild> entries_;
    TNode* owner_;
    blockstream* stream_;
    // Behind a pointer: most nodes (the rows of a table) never walk a port, and every node has an array.
    mutable std::unique_ptr<TPortIndex> portIndex_;
};

class TNode {
public:
    // The deepest tree a report may have (the root has depth 0).
    static constexpr int32_t MaxDepth = 256;

    TNodeArray children;
    TValueStack stack;
    TNodeClassTable* classTable = nullptr;
    int32_t lastPass = -1;
    int32_t stalledCounter = 0;
    TRegion region;
    TRegion oldRegion;
    uint32_t blockPosition = 0;
    TNode* parent = nullptr;
    int32_t classIndex = -1;
    int32_t indexInParent = -1;
    int32_t parentSlot = -1;
    std::vector<int32_t> passCounters;
    int32_t uniqueId = 0;
    TKeyTable globalKeys;

    // Reads the node whose record starts at block blockPosition of stream (the root: parent null).
    TNode(TNode* parent, TNodeClassTable* classTable, blockstream* stream, uint32_t blockPosition);
    // Reads a node record from any stream (tests, tools); its children can only be read when stream
    // is given.
    TNode(TNode* parent, TNodeClassTable* classTable, TSimpleIStream& record, blockstream* stream = nullptr);
    TNode(const TNode&) = delete;
    TNode& operator=(const TNode&) = delete;
    ~TNode();

    // The class at the node's class index.
    TNodeClass* Class() const;
    // The greatest pass counter, 0 when there are none or all are below 0.
    int32_t MaxPortPass() const;
    // 0 for the root.
    int32_t Depth() const { return depth_; }
    // How many nodes exist in the process (a leak and double-delete check for the lazy tree).
    static int32_t LiveCount();

    // Placement (defined by the report engine, engine/TNodePlace.cpp): lays the node and its subtree out
    // in the room par offers; PlacePort places the children of one port (passOnly: only its pass counter
    // and Store methods).
    TPlaceRet Place(const TPlacePar& par);
    TPlaceRet PlacePort(const TPlacePar& par, int32_t portIndex, bool passOnly);
    void CallStoreInitialState();
    void CallStorePageState();
    // "PrePrintNode" or "PostPrintNode".
    TPlaceRet CallPrintMethod(const char* name, const TPlacePar& par);

    // The tree script (defined by the report engine, engine/TTreeScript.cpp).
    void WriteTree(const char* path, const char* a, const char* b);
    void WriteSubtree(std::ostream& out);

private:
    friend class TNodeArray;
    // Reads the record through a budget of limit bytes; returns the bytes it took.
    uint64_t ReadRecord(TSimpleIStream& in, uint64_t limit);
    TNode* Root();

    int32_t depth_ = 0;
    uint64_t treeBudget_ = 0;  // the root's: record bytes the rest of the tree may still read
    uint64_t recordBytes_ = 0; // the size of this node's record
    // The root's: one bit per block of the file, set when the record at that block is read into the tree
    // (blocks are checked against the file before they are marked, so it never outgrows the file).
    std::vector<bool> readBlocks_;
    bool BlockRead(uint32_t block) const { return block < readBlocks_.size() && readBlocks_[block]; }
    void MarkBlockRead(uint32_t block);
};

class TNodePort {
public:
    TNode* node;
    int32_t portIndex;
    TPort* port;

    // TExMalformedQdf when the node's class has no port portIndex.
    TNodePort(TNode* n, int32_t index);

    // Port method calls of the placement engine (engine/TNodePlace.cpp); a method the port does not
    // define gives its default (nothing, id -1, an undefined rect).
    void CallStoreInitialState();
    void CallStorePageState();
    int32_t CallFindFirst(TFlag& whyIsBad);
    int32_t CallFindNext(int32_t prev, TFlag& whyIsBad);
    TRect CallCalcRect(int32_t id, const TPlacePar& par, TNode* parent);
};
