// TNodeStreamer: opens a report (QDF) file for reading and hands out the root of its node tree.
//
// File layout (little-endian; offsets are positions in a segment's payload stream, not in the file):
//   segment 0 (block 0): u32 magic 0x93520200 (bytes 00 02 52 93), int32 root segment, then the class
//                        table record (TNodeClassTable::Load);
//   segment 1 (block 1): the attachment directory, read only when the file holds more than one whole
//                        block (file size / 128 > 1);
//   the root segment:    the root node's record; every other node's record starts at the block its
//                        parent's child entry names.
//
// Contract:
// - The constructor does all the work, in this order: a new empty attachment list; the file's status
//   ("opening file" with the path when it cannot be read); the block file ("NodeStreamer error opening
//   blockstream"); the report's folder (the path up to its last '/' or '\\') becomes the current
//   directory, so that names report code gives resolve against it; the header, the class table and the
//   attachments. It throws TExFileError, TExInvalidQdfVersion (a file too short for its 8 header bytes, a
//   wrong magic, a root segment outside the file), TExOutOfMemory (memory ran out while loading), or what
//   the class table and attachment readers throw (TExBase or OEBase family). When it throws, everything
//   it acquired is released; only the change of directory stays.
// - Making the first class table of the process builds the system-method tables: the constructor
//   installs BuildSystemTables as the builder before it makes one. It also registers the persistent
//   classes of the QDL and canvas libraries (once per process), so no caller has to before opening.
// - The streamer owns the block file and the class table and holds one counted reference to the
//   attachment list, which lives on while a canvas or a recorded page holds another reference.
// - LoadRoot returns a new, independent root (children load on first access); the caller deletes it,
//   and must do so, and stop using the tree, before the streamer is deleted: nodes read through the
//   streamer's block file and class table.
#pragma once

#include <cstdint>
#include <memory>

#include "core/TAttachmentList.h"
#include "core/blockstream.h"

class TNode;
class TNodeClassTable;

constexpr uint32_t kQdfMagic = 0x93520200u;

class TNodeStreamer {
public:
    explicit TNodeStreamer(const char* path);
    ~TNodeStreamer();
    TNodeStreamer(const TNodeStreamer&) = delete;
    TNodeStreamer& operator=(const TNodeStreamer&) = delete;

    // The list read from segment 1 (empty when the file has none); never null.
    TAttachmentList* Attachments() const { return attachments_.Get(); }
    // A counted reference for holders that outlive the streamer.
    const TAttachmentListRef& AttachmentsRef() const { return attachments_; }
    TNodeClassTable* ClassTable() const { return classTable_.get(); }
    blockstream& File() { return file_; }
    int32_t RootSegment() const { return rootSegment_; }

    // A new root node read from the root segment; owned by the caller.
    TNode* LoadRoot();

private:
    void Open(const char* path);
    void ReadHeader(int64_t fileSize);

    blockstream file_;
    TAttachmentListRef attachments_;
    std::unique_ptr<TNodeClassTable> classTable_;
    int32_t rootSegment_ = -1;
};
