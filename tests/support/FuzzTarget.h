// Shared by the fuzz targets: one scratch file per process for the input, and the checks run on a
// container and on an attachment list read from it. A broken invariant traps, so libFuzzer reports it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/TAttachmentList.h"
#include "core/TExBase.h"
#include "core/VFile.h"
#include "core/blockstream.h"
#include "tests/support/TempFolder.h"

#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);                   \
            __builtin_trap();                                                                                \
        }                                                                                                    \
    } while (0)

// The scratch file, made once under $TMPDIR (or /tmp) and removed at exit.
inline const std::string& FuzzScratchPath() {
    static std::string path;
    if (path.empty()) {
        std::string p = TestTempBase() + "/orvex-fuzz-XXXXXX";
        int fd = mkstemp(p.data());
        if (fd < 0) {
            perror("mkstemp");
            abort();
        }
        close(fd);
        path = p;
        atexit([] { unlink(path.c_str()); });
    }
    return path;
}

inline void FuzzWriteScratch(const uint8_t* data, size_t size) {
    FILE* f = fopen(FuzzScratchPath().c_str(), "wb");
    if (!f)
        abort();
    if (size > 0 && fwrite(data, 1, size, f) != size)
        abort();
    fclose(f);
}

// Reads segment `seg` to its end, alternating Read and Get; a segment never yields more than all the
// payload bytes of the file, and stays ended once it has ended.
inline void FuzzReadSegment(blockstream& bs, int32_t seg) {
    const int64_t capacity = (static_cast<int64_t>(bs.BlockCount()) + 1) * blockstream::PayloadSize;
    bs.SetSegment(seg);
    int64_t total = 0;
    uint8_t buf[200];
    for (bool useRead = true;; useRead = !useRead) {
        if (useRead) {
            int n = bs.Read(buf, sizeof buf);
            FUZZ_CHECK(n >= 0 && n <= static_cast<int>(sizeof buf));
            total += n;
            if (n < static_cast<int>(sizeof buf))
                break;
        } else {
            int c = bs.Get();
            FUZZ_CHECK(c >= -1 && c <= 255);
            if (c < 0)
                break;
            ++total;
        }
        FUZZ_CHECK(total <= capacity);
    }
    FUZZ_CHECK(bs.Get() == -1);
    FUZZ_CHECK(bs.Peek() == 0);
}

// Reads the directory in `seg`; a refused directory must leave the list empty. Every entry of an
// accepted one is found by its own name and reads back through the file layer byte for byte.
inline void FuzzReadDirectory(blockstream& bs, int32_t seg) {
    TAttachmentList list;
    try {
        list.Read(bs, seg);
    } catch (const TExBase& e) {
        FUZZ_CHECK(list.Count() == 0);
        FUZZ_CHECK(e.Message().Length() > 0);
        return;
    }
    for (int32_t i = 0; i < list.Count(); ++i) {
        TAttachment* a = list.Entry(i);
        FUZZ_CHECK(a->IsLoaded() && a->size >= 0);
        FUZZ_CHECK((a->size == 0) == (a->Data() == nullptr));
        TAttachment* found = list.Find(a->name.c_str());
        FUZZ_CHECK(found != nullptr && found->nameHash == a->nameHash);
        VFile* h = VFile::Open(a->name.c_str(), "rb", &list);
        FUZZ_CHECK(h != nullptr && h->file == nullptr);
        FUZZ_CHECK(VFile::Size(h) == found->size);
        uint8_t buf[512];
        int64_t total = 0;
        size_t n;
        while ((n = VFile::Read(buf, 1, sizeof buf, h)) > 0) {
            FUZZ_CHECK(memcmp(buf, found->Data() + total, n) == 0);
            total += static_cast<int64_t>(n);
        }
        FUZZ_CHECK(total == found->size && VFile::Eof(h));
        VFile::Close(h);
    }
}
