// VFile: the file layer every content reader opens its files through, in the manner of the C run-time's
// stream functions, so that a file embedded in the report is found before a disk file of the same name.
//
// Contract:
// - Open asks the attachment provider first when the mode only reads (no 'w', 'a' or '+'); a hit gives a
//   memory handle over the attachment's bytes, which stay owned by the attachment list: the caller keeps
//   the list alive while the handle is open. Otherwise the name goes through ResolveReportPath and is
//   opened on disk through the one non-blocking open (platform/RegularFile.h): reading modes need an
//   existing file, and in every mode a folder, FIFO or device is refused at once (a FIFO without a
//   writer would otherwise block the open for good). Open returns null on failure, with
//   errno telling why (ENOMEM too: no function here throws); callers word their own messages.
// - Every handle from Open is given back with Close (null is accepted everywhere and does nothing).
// - Memory handles are read-only: Write on them writes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class TAttachmentProvider;

struct VFile {
    FILE* file = nullptr;          // owned; null for a memory handle
    int32_t size = 0;              // the file's size at opening (0 when truncated), or the attachment's
    const uint8_t* data = nullptr; // the attachment's bytes (memory handles), not owned
    uint32_t position = 0;         // read position (memory handles)
    bool eof = false;              // set by a short read (memory handles)

    static VFile* Open(const char* name, const char* mode, TAttachmentProvider* provider);
    // Number of whole items read; a short read on a memory handle sets the end-of-file flag.
    static size_t Read(void* buffer, size_t itemSize, size_t count, VFile* h);
    static size_t Write(const void* buffer, size_t itemSize, size_t count, VFile* h);
    // 0 or -1. Memory handles clamp the new position to 0..size; an unknown whence gives EINVAL.
    static int Seek(VFile* h, int32_t offset, int whence);
    static long Tell(VFile* h);
    static int Eof(VFile* h);
    static int Error(VFile* h);
    static int32_t Size(VFile* h);
    static int Flush(VFile* h);
    static int Close(VFile* h);

    // The mode writes ('w', 'a' or '+').
    static bool ModeWrites(const char* mode);
};
