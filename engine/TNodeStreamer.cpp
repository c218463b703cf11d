#include "engine/TNodeStreamer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "canvas/RegisterCanvasClasses.h"
#include "core/FileNames.h"
#include "core/TExBase.h"
#include "core/TSimpleStream.h"
#include "engine/SystemTables.h"
#include "engine/TExEngine.h"
#include "qdl/RegisterQdlClasses.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClassTable.h"

TNodeStreamer::TNodeStreamer(const char* path) {
    if (!path)
        path = "";
    TStr what(" while loading ");
    what += path;
    ReportExhaustion(what.c_str(), [&] { Open(path); });
}

TNodeStreamer::~TNodeStreamer() = default;

void TNodeStreamer::Open(const char* path) {
    attachments_.Set(new TAttachmentList());

    struct stat st;
    if (stat(path, &st) != 0) {
        int err = errno;
        throw TExFileError(err, "opening file", path);
    }
    // The block file refuses a folder (EISDIR), a FIFO or a device (kNotRegularFile) without waiting
    // for a writer: the container can read neither.
    if (int err = file_.Open(path, true); err != 0)
        throw TExFileError(err, "NodeStreamer error opening blockstream", nullptr);

    // Relative names that report code uses resolve against the report's folder from here on. A path
    // without a folder leaves the current directory as it is, and a failed change is not an error.
    TStr folder;
    FileDirectory(folder, path);
    if (folder.Length() > 0 && chdir(folder.c_str()) != 0) {
        // The current directory stays where it was.
    }

    ReadHeader(static_cast<int64_t>(st.st_size));
}

void TNodeStreamer::ReadHeader(int64_t fileSize) {
    file_.SetSegment(0);
    uint32_t magic = 0;
    if (!ReadUInt32(file_, magic) || magic != kQdfMagic)
        throw TExInvalidQdfVersion();
    int32_t root = -1;
    if (!ReadInt32(file_, root))
        throw TExInvalidQdfVersion();
    // The root's record must at least begin inside the file.
    if (root < 0 || static_cast<int64_t>(root) * blockstream::BlockSize >= fileSize)
        throw TExInvalidQdfVersion();
    rootSegment_ = root;

    // Every persistent class is entered before the first class id is read, whoever opened the file.
    RegisterQdlClasses();
    RegisterCanvasClasses();
    InstallSystemTableBuilder();
    classTable_ = std::make_unique<TNodeClassTable>();
    classTable_->Load(file_);

    if (file_.BlockCount() > 1)
        attachments_->Read(file_, 1);
}

TNode* TNodeStreamer::LoadRoot() {
    return ReportExhaustion(" while loading the root node", [&] {
        return new TNode(nullptr, classTable_.get(), &file_, static_cast<uint32_t>(rootSegment_));
    });
}
