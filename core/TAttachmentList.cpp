#include "core/TAttachmentList.h"

#include <climits>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/TCrc32.h"
#include "core/TExBase.h"
#include "core/TSimpleStream.h"
#include "core/ThrowMessage.h"
#include "core/blockstream.h"
#include "platform/AsciiCase.h"

namespace {

// Reads grow the data by at most this much at a time, so a size field that lies costs at most one step
// more than the bytes the segment really holds.
constexpr int32_t kLoadChunk = 1 << 16;
constexpr int32_t kReserveLimit = 1 << 24;

} // namespace

uint32_t AttachmentNameHash(const char* name) {
    return TCrc32::OfLower(name);
}

// ---- TAttachment -------------------------------------------------------------------------------------

void TAttachment::LoadData(TSimpleIStream& in, int32_t n) {
    if (loaded_)
        return;
    if (n < 0) {
        ThrowMessage<TExBase>("Attachment '", name, "': negative size ", n);
    }
    size = n;
    checksum = 0;
    bytes_.reset();
    if (n == 0) {
        loaded_ = true;
        return;
    }
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    int32_t got = 0;
    try {
        if (n <= kReserveLimit)
            bytes->reserve(static_cast<size_t>(n));
        while (got < n) {
            int32_t want = n - got < kLoadChunk ? n - got : kLoadChunk;
            bytes->resize(static_cast<size_t>(got) + static_cast<size_t>(want));
            int r = in.Read(bytes->data() + got, want);
            if (r > 0)
                got += r;
            if (r < want)
                break;
        }
    } catch (const std::bad_alloc&) {
        bytes.reset();
        ThrowMessage<TExOutOfMemory>("Loading image '", name, "'from disk");
    }
    if (got < n) {
        // Bytes the segment does not hold must not turn into uninitialised (or zero) image data.
        ThrowMessage<TExBase>("Attachment '", name, "': size ", n, " is larger than its segment (", got,
                              " bytes)");
    }
    checksum = TCrc32::Of(bytes->data(), bytes->size());
    bytes_ = std::move(bytes);
    loaded_ = true;
}

void TAttachment::SetData(const void* data, int32_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    if (!p || n < 0)
        n = 0;
    bytes_ = n > 0 ? std::make_shared<const std::vector<uint8_t>>(p, p + n) : nullptr;
    size = n;
    checksum = n > 0 ? TCrc32::Of(bytes_->data(), bytes_->size()) : 0;
    loaded_ = true;
}

void TAttachment::ShareData(const TAttachment& other) {
    bytes_ = other.bytes_;
    size = other.size;
    checksum = other.checksum;
    loaded_ = other.loaded_;
}

// ---- TAttachmentList ---------------------------------------------------------------------------------

TAttachmentList::~TAttachmentList() {
    Clear();
}

void TAttachmentList::Clear() {
    for (TAttachment* a : entries_)
        delete a;
    entries_.Clear();
}

TAttachment* TAttachmentList::Find(const char* name) {
    if (!name)
        return nullptr;
    uint32_t hash = AttachmentNameHash(name);
    // The hash only narrows the search: names with equal CRC-32 values ("plumless", "buckeroo") differ.
    for (TAttachment* a : entries_)
        if (a->nameHash == hash && AsciiCaseCompare(a->name.c_str(), name) == 0)
            return a;
    return nullptr;
}

TAttachment* TAttachmentList::Add(const char* name, const void* bytes, int32_t size) {
    if (!name)
        name = "";
    if (std::char_traits<char>::length(name) > static_cast<size_t>(TStr::MaxStoredLength)) {
        ThrowMessage<TExBase>("Attachment name longer than ", TStr::MaxStoredLength, " bytes");
    }
    std::unique_ptr<TAttachment> a(new TAttachment(-1));
    a->name.Assign(name);
    a->nameHash = AttachmentNameHash(name);
    a->SetData(bytes, size);
    entries_.Append(a.get());
    return a.release();
}

void TAttachmentList::Read(blockstream& in, int32_t directorySegment) {
    Clear();
    try {
        ReadDirectory(in, directorySegment);
    } catch (...) {
        Clear();
        throw;
    }
}

void TAttachmentList::ReadDirectory(blockstream& in, int32_t directorySegment) {
    // No segment of the file can hold more payload than all its blocks (the short last one included).
    const int64_t fileCapacity = (static_cast<int64_t>(in.BlockCount()) + 1) * blockstream::PayloadSize;

    in.SetSegment(directorySegment);
    uint32_t magic = 0;
    if (!ReadUInt32(in, magic) || magic != kAttachmentMagic)
        return; // no directory: an empty list
    uint32_t version = 0, count = 0;
    if (!ReadUInt32(in, version) || !ReadUInt32(in, count))
        throw TExBase("Attachment directory: the directory ends inside its header");
    int64_t consumed = 12;
    // Each entry takes at least its segment and name length (8 bytes).
    if (static_cast<int64_t>(count) > (fileCapacity - consumed) / 8) {
        ThrowMessage<TExBase>("Attachment directory: count ", count, " outruns the ",
                              (fileCapacity - consumed), " bytes the file can hold");
    }

    // The entries are gathered in a vector first: it grows geometrically, and only with entries really
    // read, so neither a long directory nor a count that lies costs more than linear time and the bytes
    // the directory holds. The list's own array is then made once, at the capacity its step of 10 would
    // have reached by appending one at a time.
    std::vector<std::unique_ptr<TAttachment>> read;
    // The first entry naming each segment: later names of it share that entry's bytes.
    std::unordered_map<int32_t, uint32_t> entryOfSegment;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t segment = 0, nameLength = 0;
        if (!ReadUInt32(in, segment) || !ReadUInt32(in, nameLength)) {
            ThrowMessage<TExBase>("Attachment directory: entry ", i, " of ", count, " is cut short");
        }
        consumed += 8;
        if (nameLength > static_cast<uint32_t>(TStr::MaxStoredLength) ||
            static_cast<int64_t>(nameLength) > fileCapacity - consumed) {
            ThrowMessage<TExBase>("Attachment directory: entry ", i, " has a name length of ", nameLength,
                                  " bytes");
        }
        std::string nameBytes(nameLength, '\0');
        if (nameLength > 0 &&
            in.Read(nameBytes.data(), static_cast<int>(nameLength)) != static_cast<int>(nameLength)) {
            ThrowMessage<TExBase>("Attachment directory: the name of entry ", i, " (", nameLength,
                                  " bytes) runs past the directory");
        }
        consumed += nameLength;
        // Block numbers are int32 in the container; the last, possibly short, block is BlockCount().
        int32_t seg = static_cast<int32_t>(segment);
        if (seg < 0 || seg > in.BlockCount()) {
            ThrowMessage<TExBase>("Attachment directory: entry ", i, " names segment ", seg,
                                  " outside the file (", in.BlockCount(), " blocks)");
        }
        entryOfSegment.emplace(seg, i);
        auto a = std::make_unique<TAttachment>(seg);
        a->name.Assign(nameBytes.c_str()); // a zero byte ends the name, as for any C text
        a->nameHash = AttachmentNameHash(a->name.c_str());
        read.push_back(std::move(a));
    }
    // The entries are bounded by the directory's bytes (8 each at least); the list counts in int32.
    if (read.size() > static_cast<size_t>(INT32_MAX - kStep))
        throw TExBase("Attachment directory: more entries than a list can hold");
    const int32_t n = static_cast<int32_t>(read.size());
    entries_.Reserve(n % kStep == 0 ? n : n + (kStep - n % kStep));
    for (auto& a : read)
        entries_.Append(a.release());

    // Each segment is read once, for the first entry that names it; distinct segments together cannot
    // hold more than the file, so neither can the bytes kept.
    int64_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
        TAttachment* a = entries_[i];
        if (const uint32_t first = entryOfSegment.at(a->segment); first != static_cast<uint32_t>(i)) {
            a->ShareData(*entries_[static_cast<int32_t>(first)]);
            continue;
        }
        in.SetSegment(a->segment);
        int32_t size = 0;
        if (!ReadInt32(in, size)) {
            ThrowMessage<TExBase>("Attachment '", a->name, "': segment ", a->segment, " holds no size");
        }
        if (size < 0) {
            ThrowMessage<TExBase>("Attachment '", a->name, "': negative size ", size);
        }
        if (static_cast<int64_t>(size) > fileCapacity - 4 || total + size > fileCapacity) {
            ThrowMessage<TExBase>("Attachment '", a->name, "': size ", size,
                                  " is larger than the file can hold");
        }
        total += size;
        a->LoadData(in, size);
    }
}

void TAttachmentList::Write(blockstream& out, int32_t directorySegment) {
    TSimpleOStream& os = out.Output();
    for (TAttachment* a : entries_) {
        a->segment = out.StartSegment();
        WriteInt32(os, a->size);
        if (a->size > 0)
            WriteBytes(os, a->Data(), a->size);
    }
    out.SetSegment(directorySegment);
    WriteUInt32(os, kAttachmentMagic);
    WriteUInt32(os, kAttachmentVersion);
    WriteUInt32(os, static_cast<uint32_t>(entries_.Count()));
    for (TAttachment* a : entries_) {
        WriteUInt32(os, static_cast<uint32_t>(a->segment));
        WriteUInt32(os, static_cast<uint32_t>(a->name.Length()));
        WriteBytes(os, a->name.c_str(), a->name.Length());
    }
    if (!os.Ok())
        throw TExBase("Attachment directory: writing the container failed");
}

// ---- references and clusters ---------------------------------------------------------------------------

void TAttachmentListRef::Set(TAttachmentList* list) {
    if (list == list_)
        return;
    if (list)
        ++list->refCount_;
    TAttachmentList* old = list_;
    list_ = list;
    if (old && --old->refCount_ <= 0)
        delete old;
}

void TAttachmentListRef::Release() {
    TAttachmentList* old = list_;
    list_ = nullptr;
    if (old && --old->refCount_ <= 0)
        delete old;
}

TAttachmentListCluster::~TAttachmentListCluster() {
    for (TAttachmentListRef* r : refs_)
        delete r;
    refs_.Clear();
}

TAttachment* TAttachmentListCluster::Find(const char* name) {
    for (TAttachmentListRef* r : refs_)
        if (TAttachmentList* l = r->Get())
            if (TAttachment* a = l->Find(name))
                return a;
    return nullptr;
}

void TAttachmentListCluster::AddList(TAttachmentList* list) {
    if (!list)
        return;
    for (TAttachmentListRef* r : refs_)
        if (r->Get() == list)
            return;
    std::unique_ptr<TAttachmentListRef> r(new TAttachmentListRef(list));
    refs_.Append(r.get());
    r.release();
}

// The PDF library calls these from its own C code paths: nothing may be thrown through them.
extern "C" TAttachmentProvider* NewAttachmentListCluster(void) {
    return new (std::nothrow) TAttachmentListCluster;
}

extern "C" void AttachmentListClusterAddList(TAttachmentProvider* cluster, TAttachmentList* list) {
    if (auto* c = dynamic_cast<TAttachmentListCluster*>(cluster)) {
        try {
            c->AddList(list);
        } catch (...) {
            // Out of memory: the list is not registered and its names fall through to the disk.
        }
    }
}

extern "C" void DeleteAttachmentProvider(TAttachmentProvider* provider) {
    delete provider;
}
