// Global memory blocks (GlobalAlloc, GlobalLock, GlobalUnlock, GlobalSize, GlobalFree), as the common
// print dialogs hand DEVMODE and DEVNAMES blocks to their callers.
//
// Contract:
// - A block is ordinary heap memory behind a handle of our layer (platform/KernelObject.h): a null,
//   stale or freed handle fails with ERROR_INVALID_HANDLE and touches nothing, so a block freed twice
//   is caught. Blocks are always zero-filled (GMEM_ZEROINIT or not) and never move, whatever the flags.
// - GlobalLock answers the block's bytes (null on failure) and counts the lock; GlobalUnlock takes one
//   lock back and answers whether locks remain. GlobalFree frees a block, locked or not, and answers
//   null (the handle itself on failure). GlobalSize answers the bytes asked for (0 on failure).
// - The blocks are guarded by the handle table's mutex; their bytes are not.
#pragma once

#include <cstddef>

#include "platform/WinTypes.h"

typedef HANDLE HGLOBAL;
typedef size_t SIZE_T;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);
