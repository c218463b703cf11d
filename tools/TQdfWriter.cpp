#include "tools/TQdfWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "core/TAttachmentList.h"
#include "core/TExBase.h"
#include "core/blockstream.h"
#include "engine/TNodeStreamer.h"
#include "qdl/TNodeClassTable.h"
#include "tools/TExReportSource.h"
#include "tools/TReportBuilder.h"

namespace {

constexpr int32_t kHeaderSegment = 0;
constexpr int32_t kDirectorySegment = 1;
constexpr int32_t kRootSegment = 2;

// A failed write is the file system's (the builder has made sure every text can be stored): its errno
// says why. Without one, the objects refused to be stored.
void Check(bool ok, const char* what, const std::string& name) {
    if (ok)
        return;
    const int err = errno;
    if (err != 0)
        throw TExFileError(err, (std::string("writing ") + what).c_str(), name.c_str());
    throw TExReportSource(name, 0, std::string(what) + " cannot be stored");
}

// The node record of the tree's nodes (the program only reads them): index in parent, parent slot,
// class index, the child entries {block, port, flags, 3 zero bytes}, the value handles, the unique id
// and the pass counters. The flags are stored as the source gives them, bit 0 included (the reader
// drops it), so that a test can make that file too.
void WriteNode(TBuiltNode& n, int32_t block, blockstream& file, const std::string& name) {
    std::vector<int32_t> childBlocks;
    for (size_t i = 0; i < n.children.size(); ++i)
        childBlocks.push_back(file.newsegment());
    file.SetSegment(block);
    TSimpleOStream& out = file.Output();
    bool ok = WriteInt32(out, n.indexInParent) && WriteInt32(out, n.parentSlot) &&
              WriteInt32(out, n.classIndex) && WriteUInt32(out, static_cast<uint32_t>(n.children.size()));
    for (size_t i = 0; ok && i < n.children.size(); ++i) {
        const uint8_t pad[3] = {0, 0, 0};
        ok = WriteUInt32(out, static_cast<uint32_t>(childBlocks[i])) && WriteInt32(out, n.children[i].port) &&
             WriteUInt8(out, n.children[i].flags) && WriteBytes(out, pad, 3);
    }
    ok = ok && WriteUInt32(out, static_cast<uint32_t>(n.slots.size()));
    for (size_t i = 0; ok && i < n.slots.size(); ++i)
        ok = n.slots[i].Save(out) == 0;
    ok = ok && WriteInt32(out, n.uniqueId) && WriteUInt32(out, static_cast<uint32_t>(n.passes.size()));
    for (size_t i = 0; ok && i < n.passes.size(); ++i)
        ok = WriteInt32(out, n.passes[i]);
    Check(ok, "a node record", name);
    for (size_t i = 0; i < n.children.size(); ++i)
        WriteNode(n.children[i], childBlocks[i], file, name);
}

} // namespace

void TQdfWriter::WriteTo(TBuiltReport& report, blockstream& file, const std::string& name) {
    // The reader always loads a root: a report without one could not be opened.
    if (!report.hasRoot)
        throw TExReportSource(name, 0, "the report has no root node");
    errno = 0;
    for (int32_t expected : {kHeaderSegment, kDirectorySegment, kRootSegment})
        Check(file.newsegment() == expected, "the first three blocks", name);

    file.SetSegment(kHeaderSegment);
    TSimpleOStream& out = file.Output();
    Check(WriteUInt32(out, kQdfMagic) && WriteInt32(out, kRootSegment), "the header", name);
    Check(report.classes->Save(out) == 0, "the class table", name);

    TAttachmentList list;
    for (const TBuiltAttachment& a : report.attachments)
        list.Add(a.name.c_str(), a.bytes.data(), static_cast<int32_t>(a.bytes.size()));
    list.Write(file, kDirectorySegment);

    WriteNode(report.root, kRootSegment, file, name);
    Check(file.Output().Ok(), "the file", name);
}

void TQdfWriter::Write(TBuiltReport& report, const std::string& path) {
    std::string tmp = path + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0)
        throw TExFileError("creating a temporary file beside", path.c_str());
    close(fd);
    try {
        blockstream file;
        if (int err = file.Open(tmp.c_str(), false))
            throw TExFileError(err, "opening for writing", tmp.c_str());
        WriteTo(report, file, path);
        if (file.Close() != 0)
            throw TExFileError("closing", tmp.c_str());
        if (std::rename(tmp.c_str(), path.c_str()) != 0)
            throw TExFileError("renaming the written file to", path.c_str());
    } catch (const std::runtime_error& e) {
        // The container's own failure to append a block (its errno is still the write's).
        const int err = errno;
        std::remove(tmp.c_str());
        throw TExFileError(err, e.what(), path.c_str());
    } catch (...) {
        std::remove(tmp.c_str());
        throw;
    }
}
