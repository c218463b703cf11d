// KernelObject: the object behind a HANDLE (files now; other kinds later).
//
// Contract:
// - A kind of handle derives from KernelObject and is handed out through RegisterHandle, which makes its
//   address a live HANDLE. CloseHandle (platform/WinBase.h) deletes a live handle's object and forgets it.
// - LookUpHandle returns the object of a live handle and nullptr for anything else (null,
//   INVALID_HANDLE_VALUE, a closed handle), so a stale or doubly closed handle fails with
//   ERROR_INVALID_HANDLE instead of touching freed memory.
// - The table of live handles is guarded by a mutex; the objects themselves are not.
#pragma once

#include "platform/WinTypes.h"

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

HANDLE RegisterHandle(KernelObject* object);
KernelObject* LookUpHandle(HANDLE handle);
// Forgets a live handle and returns its object (the caller deletes it); nullptr when it is not live.
KernelObject* UnregisterHandle(HANDLE handle);
