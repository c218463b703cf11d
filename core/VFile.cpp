#include "core/VFile.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "core/ReportPath.h"
#include "core/TAttachmentList.h"
#include "platform/RegularFile.h"

bool VFile::ModeWrites(const char* mode) {
    return mode && std::strpbrk(mode, "wa+") != nullptr;
}

namespace {

VFile* OpenHandle(const char* name, const char* mode, TAttachmentProvider* provider) {
    if (!name || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    const bool writes = VFile::ModeWrites(mode);
    if (provider && !writes) {
        if (TAttachment* a = provider->Find(name)) {
            VFile* h = new (std::nothrow) VFile;
            if (!h) {
                errno = ENOMEM;
                return nullptr;
            }
            h->data = a->Data();
            h->size = h->data ? a->size : 0;
            return h;
        }
    }

    TStr path = ResolveReportPath(name);
    // "rbm" is the TIFF reader's "read, no memory mapping". The one non-blocking open refuses a folder,
    // a FIFO or a device at once (errno EISDIR or kNotRegularFile); the size is the file's at opening,
    // and 0 for 'w', which truncates.
    const char* cmode = std::strcmp(mode, "rbm") == 0 ? "rb" : mode;
    int64_t size = 0;
    FILE* f = OpenRegularStream(path.c_str(), cmode, &size);
    if (!f)
        return nullptr;
    if (std::strchr(mode, 'w'))
        size = 0;
    VFile* h = new (std::nothrow) VFile;
    if (!h) {
        std::fclose(f);
        errno = ENOMEM;
        return nullptr;
    }
    h->file = f;
    h->size = size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
    return h;
}

} // namespace

VFile* VFile::Open(const char* name, const char* mode, TAttachmentProvider* provider) {
    // The image and PDF libraries call this from their C file hooks, so nothing may be thrown through it;
    // the name lookups allocate, and running out of memory is the one thing they can throw.
    try {
        return OpenHandle(name, mode, provider);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return nullptr;
    }
}

size_t VFile::Read(void* buffer, size_t itemSize, size_t count, VFile* h) {
    if (!h || itemSize == 0 || count == 0)
        return 0;
    if (h->file)
        return std::fread(buffer, itemSize, count, h->file);
    size_t left = h->position < static_cast<uint32_t>(h->size) ? h->size - h->position : 0;
    size_t items = count;
    if (left / itemSize < count) { // no itemSize * count product: it could overflow
        items = left / itemSize;
        h->eof = true;
    }
    size_t bytes = items * itemSize;
    if (bytes > 0)
        std::memcpy(buffer, h->data + h->position, bytes);
    h->position += static_cast<uint32_t>(bytes);
    return items;
}

size_t VFile::Write(const void* buffer, size_t itemSize, size_t count, VFile* h) {
    if (!h || itemSize == 0 || count == 0)
        return 0;
    if (!h->file) {
        errno = EBADF;
        return 0;
    }
    return std::fwrite(buffer, itemSize, count, h->file);
}

int VFile::Seek(VFile* h, int32_t offset, int whence) {
    if (!h) {
        errno = EBADF;
        return -1;
    }
    if (h->file)
        return std::fseek(h->file, offset, whence);
    h->eof = false;
    int64_t base;
    switch (whence) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = h->position;
        break;
    case SEEK_END:
        base = h->size;
        break;
    default:
        errno = EINVAL;
        return -1;
    }
    int64_t pos = base + offset; // in 64 bits: position + offset must not wrap
    if (pos < 0)
        pos = 0;
    if (pos > h->size)
        pos = h->size;
    h->position = static_cast<uint32_t>(pos);
    return 0;
}

long VFile::Tell(VFile* h) {
    if (!h) {
        errno = EBADF;
        return -1;
    }
    return h->file ? std::ftell(h->file) : static_cast<long>(h->position);
}

int VFile::Eof(VFile* h) {
    if (!h)
        return 0;
    return h->file ? std::feof(h->file) : (h->eof ? 1 : 0);
}

int VFile::Error(VFile* h) {
    return h && h->file ? std::ferror(h->file) : 0;
}

int32_t VFile::Size(VFile* h) {
    return h ? h->size : 0;
}

int VFile::Flush(VFile* h) {
    return h && h->file ? std::fflush(h->file) : 0;
}

int VFile::Close(VFile* h) {
    if (!h)
        return 0;
    int r = h->file ? std::fclose(h->file) : 0;
    delete h;
    return r;
}
