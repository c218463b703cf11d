// TKIVGlobalBlock: one movable global memory block (platform/WinGlobal.h), as the printer dialogs
// exchange DEVMODEs.
//
// Contract:
// - Owns at most one zero-filled block. Alloc frees any held block first; Lock locks it on first access
//   and answers the same pointer until Unlock or Free; Unlock keeps the block (a dialog may take the
//   handle and hand back another); Adopt frees the held block and takes one a dialog handed back; Free
//   gives it back. Destruction frees.
#pragma once

#include <cstddef>

#include "platform/WinGlobal.h"

class TKIVGlobalBlock {
public:
    TKIVGlobalBlock() = default;
    explicit TKIVGlobalBlock(size_t bytes);
    ~TKIVGlobalBlock() { Free(); }
    TKIVGlobalBlock(const TKIVGlobalBlock&) = delete;
    TKIVGlobalBlock& operator=(const TKIVGlobalBlock&) = delete;

    // False (nothing held) when the memory cannot be had.
    bool Alloc(size_t bytes);
    void* Lock();
    void Unlock();
    void Adopt(HGLOBAL block);
    void Free();

    HGLOBAL Handle() const { return block_; }
    size_t Size() const { return block_ ? GlobalSize(block_) : 0; }

private:
    HGLOBAL block_ = nullptr;
    void* locked_ = nullptr;
};
