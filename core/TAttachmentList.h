// TAttachmentList: the files a report carries inside its container, read from its attachment directory,
// with the counted references that keep the list alive after the report file is closed, and the cluster
// that answers lookups for several lists at once (the PDF writer's provider).
//
// Contract:
// - A list owns its entries and their bytes. It is shared only through TAttachmentListRef: a new list has
//   reference count 0; the last reference to go deletes it. Copying a reference takes another one.
// - Find matches the name hash first and then the name itself without regard to ASCII case, so two names
//   whose CRC-32 values collide stay apart.
// - Read trusts nothing in the file: every count, length, segment and size is checked against what the
//   container can hold, and a damaged directory throws TExBase with a message naming the fault; the list
//   is then left empty. A directory segment without the magic is no error: the list is simply empty.
//   Reading takes time and memory linear in the bytes the directory and the attachments really hold:
//   entries that name one segment (two names for one file) share its bytes, which are read once, so the
//   attachments' bytes together never exceed the file; the entry array is made once, at the capacity its
//   step would have reached.
// - Write (the output side, for tools and tests) puts every attachment into a new segment of its own and
//   the directory into a segment the caller has already made.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/TGrowArray.h"
#include "core/TStr.h"

class blockstream;
class TSimpleIStream;

constexpr uint32_t kAttachmentMagic = 0xD1EC0131u;
constexpr uint32_t kAttachmentVersion = 1;

// The CRC-32 of the name after ASCII lower-casing (the C run-time's strlwr).
uint32_t AttachmentNameHash(const char* name);

class TAttachment {
public:
    explicit TAttachment(int32_t segment = -1) : segment(segment) {}
    TAttachment(const TAttachment&) = delete;
    TAttachment& operator=(const TAttachment&) = delete;

    // Reads n bytes as the attachment's data, unless data are already loaded. n < 0, or a stream that
    // ends before n bytes, throws TExBase; memory that cannot be had throws TExOutOfMemory. Memory grows
    // with what the stream delivers, so a size that lies costs no more than the bytes really there.
    void LoadData(TSimpleIStream& in, int32_t n);
    // Takes a copy of size bytes as the data (the writing side).
    void SetData(const void* bytes, int32_t size);
    // Shares the loaded data of another attachment read from the same segment (no copy is made).
    void ShareData(const TAttachment& other);

    bool IsLoaded() const { return loaded_; }
    // Null until loaded, and for size 0.
    const uint8_t* Data() const { return size > 0 && loaded_ && bytes_ ? bytes_->data() : nullptr; }

    uint32_t nameHash = 0;
    TStr name;
    int32_t segment;
    int32_t size = 0;
    uint32_t checksum = 0; // CRC-32 of the bytes, 0 when there are none

private:
    std::shared_ptr<const std::vector<uint8_t>> bytes_; // shared by the names of one segment
    bool loaded_ = false;
};

class TAttachmentProvider {
public:
    virtual ~TAttachmentProvider() = default;
    virtual TAttachment* Find(const char* name) = 0;
};

class TAttachmentList : public TAttachmentProvider {
public:
    static constexpr int32_t kStep = 10;

    TAttachmentList() = default;
    ~TAttachmentList() override;
    TAttachmentList(const TAttachmentList&) = delete;
    TAttachmentList& operator=(const TAttachmentList&) = delete;

    // The first entry whose hash and (ASCII case-folded) name match, or null.
    TAttachment* Find(const char* name) override;
    // Replaces the content by the directory in segment directorySegment and every attachment it names.
    void Read(blockstream& in, int32_t directorySegment);
    // Writes every attachment into a new segment and then the directory into directorySegment, which the
    // caller made before (blockstream::StartSegment or newsegment). The file must be open for writing.
    void Write(blockstream& out, int32_t directorySegment);

    // Appends an attachment holding a copy of the bytes (for writing). A name longer than the 32767 bytes
    // a directory can name throws TExBase.
    TAttachment* Add(const char* name, const void* bytes, int32_t size);
    void Clear();

    int32_t Count() const { return entries_.Count(); }
    TAttachment* Entry(int32_t i) const { return i >= 0 && i < entries_.Count() ? entries_[i] : nullptr; }
    int32_t RefCount() const { return refCount_; }

private:
    friend class TAttachmentListRef;
    void ReadDirectory(blockstream& in, int32_t directorySegment);

    int32_t refCount_ = 0;
    TGrowArray<TAttachment*, kStep> entries_;
};

// A counted reference to a TAttachmentList (or null).
class TAttachmentListRef {
public:
    TAttachmentListRef() = default;
    explicit TAttachmentListRef(TAttachmentList* list) { Set(list); }
    TAttachmentListRef(const TAttachmentListRef& other) { Set(other.list_); }
    TAttachmentListRef& operator=(const TAttachmentListRef& other) {
        Set(other.list_);
        return *this;
    }
    ~TAttachmentListRef() { Release(); }

    // Nothing when list is already held; otherwise holds list (counting it) and releases the old one.
    void Set(TAttachmentList* list);
    // Drops the reference; the list is deleted when it was the last one.
    void Release();

    TAttachmentList* Get() const { return list_; }
    TAttachmentList* operator->() const { return list_; }
    explicit operator bool() const { return list_ != nullptr; }

private:
    TAttachmentList* list_ = nullptr;
};

// Answers Find for several lists, in the order they were added.
class TAttachmentListCluster : public TAttachmentProvider {
public:
    static constexpr int32_t kStep = 10;

    TAttachmentListCluster() = default;
    ~TAttachmentListCluster() override;
    TAttachmentListCluster(const TAttachmentListCluster&) = delete;
    TAttachmentListCluster& operator=(const TAttachmentListCluster&) = delete;

    TAttachment* Find(const char* name) override;
    // Adds a reference to list unless one is held already; a null list is ignored.
    void AddList(TAttachmentList* list);
    int32_t Count() const { return refs_.Count(); }

private:
    TGrowArray<TAttachmentListRef*, kStep> refs_;
};

// Entry points for the PDF library's file access.
extern "C" {
TAttachmentProvider* NewAttachmentListCluster(void);
// Ignored unless cluster is a TAttachmentListCluster.
void AttachmentListClusterAddList(TAttachmentProvider* cluster, TAttachmentList* list);
void DeleteAttachmentProvider(TAttachmentProvider* provider);
}
