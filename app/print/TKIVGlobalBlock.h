// TKIVGlobalBlock: one movable memory block, as the printer dialogs exchange DEVMODEs.
//
// Contract:
// - Owns at most one zero-filled block. Alloc frees any held block first; Lock locks it on first access
//   and answers the same pointer until Unlock or Free; Unlock keeps the block (a dialog may take the
//   handle); Free gives it back. Destruction frees.
// - There is no global heap here: the block is ordinary memory and the handle is its address, so a
//   handle stays valid exactly as long as the block is held.
#pragma once

#include <cstddef>
#include <memory>

class TKIVGlobalBlock {
public:
    TKIVGlobalBlock() = default;
    explicit TKIVGlobalBlock(size_t bytes);
    ~TKIVGlobalBlock() = default;
    TKIVGlobalBlock(const TKIVGlobalBlock&) = delete;
    TKIVGlobalBlock& operator=(const TKIVGlobalBlock&) = delete;

    // False (nothing held) when the memory cannot be had.
    bool Alloc(size_t bytes);
    void* Lock();
    void Unlock() { locked_ = nullptr; }
    void Free();

    void* Handle() const { return block_.get(); }
    size_t Size() const { return size_; }

private:
    std::unique_ptr<unsigned char[]> block_;
    size_t size_ = 0;
    void* locked_ = nullptr;
};
