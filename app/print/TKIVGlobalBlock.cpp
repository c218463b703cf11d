/*
 * Keeps one zeroed heap block behind a lock and handle interface in which both give the same
 * address.
 */
#include "app/print/TKIVGlobalBlock.h"

#include <new>

TKIVGlobalBlock::TKIVGlobalBlock(size_t bytes) {
    if (bytes != 0)
        Alloc(bytes);
}

bool TKIVGlobalBlock::Alloc(size_t bytes) {
    Free();
    // A request for 0 bytes still allocates one, so Handle() is non-null after success.
    block_.reset(new (std::nothrow) unsigned char[bytes ? bytes : 1]());
    if (!block_)
        return false;
    size_ = bytes;
    locked_ = block_.get();
    return true;
}

void* TKIVGlobalBlock::Lock() {
    if (!locked_)
        locked_ = block_.get();
    return locked_;
}

void TKIVGlobalBlock::Free() {
    locked_ = nullptr;
    block_.reset();
    size_ = 0;
}
