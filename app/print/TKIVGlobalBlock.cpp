/*
 * Keeps one movable global block and its lock in step: allocation leaves the block locked, and
 * Free and Adopt unlock the old block before it goes.
 */
#include "app/print/TKIVGlobalBlock.h"

TKIVGlobalBlock::TKIVGlobalBlock(size_t bytes) {
    if (bytes != 0)
        Alloc(bytes);
}

bool TKIVGlobalBlock::Alloc(size_t bytes) {
    Free();
    block_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!block_)
        return false;
    Lock();
    return true;
}

void* TKIVGlobalBlock::Lock() {
    if (!locked_ && block_)
        locked_ = GlobalLock(block_);
    return locked_;
}

void TKIVGlobalBlock::Unlock() {
    if (locked_)
        GlobalUnlock(block_);
    locked_ = nullptr;
}

void TKIVGlobalBlock::Adopt(HGLOBAL block) {
    // Adopting the handle already held must not free it.
    if (block == block_)
        return;
    Free();
    block_ = block;
}

void TKIVGlobalBlock::Free() {
    Unlock();
    if (block_)
        GlobalFree(block_);
    block_ = nullptr;
}
