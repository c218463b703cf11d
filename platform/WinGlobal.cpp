/*
 * Hands out zero-filled heap blocks behind handles, in the manner of Win32 global memory. Each
 * block is a KernelObject in the handle table, and each later call finds it through a checked cast
 * that refuses handles of other types. Locks are merely counted: a block does not move, and
 * freeing ignores the count.
 */
#include "platform/WinGlobal.h"

#include <memory>
#include <new>

#include "platform/KernelObject.h"
#include "platform/WinError.h"

namespace {

class GlobalBlock : public KernelObject {
public:
    // The nothrow form turns a failed allocation into a null pointer, which GlobalAlloc checks. A
    // request for 0 bytes allocates one, but size stays 0.
    explicit GlobalBlock(SIZE_T bytes) : bytes(new (std::nothrow) BYTE[bytes ? bytes : 1]()), size(bytes) {}
    std::unique_ptr<BYTE[]> bytes;
    SIZE_T size;
    int locks = 0;
};

GlobalBlock* Block(HGLOBAL handle) {
    auto* block = dynamic_cast<GlobalBlock*>(LookUpHandle(handle));
    if (!block)
        SetLastError(ERROR_INVALID_HANDLE);
    return block;
}

} // namespace

HGLOBAL GlobalAlloc(UINT, SIZE_T bytes) {
    auto block = std::make_unique<GlobalBlock>(bytes);
    if (!block->bytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Ownership passes to the handle table here and ends with the delete in GlobalFree.
    return RegisterHandle(block.release());
}

LPVOID GlobalLock(HGLOBAL handle) {
    GlobalBlock* block = Block(handle);
    if (!block)
        return nullptr;
    ++block->locks;
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
    GlobalBlock* block = Block(handle);
    if (!block)
        return FALSE;
    if (block->locks > 0)
        --block->locks;
    // FALSE is also the normal answer to the last unlock: after two locks, the first unlock
    // returns TRUE and the second FALSE.
    return block->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL handle) {
    GlobalBlock* block = Block(handle);
    return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    // Failure returns the handle itself; null means the block was freed.
    if (!Block(handle))
        return handle;
    delete UnregisterHandle(handle);
    return nullptr;
}
