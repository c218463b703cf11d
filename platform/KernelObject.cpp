/*
 * Keeps the set of live handles, a handle being its object's own address. The functions search the
 * set by pointer value under one mutex and never dereference the pointer, so a stale handle can be
 * looked up after its object is gone.
 */
#include "platform/KernelObject.h"

#include <mutex>
#include <unordered_set>

namespace {

std::mutex handlesMutex;

std::unordered_set<KernelObject*>& LiveHandles() {
    static auto* live = new std::unordered_set<KernelObject*>; // never destroyed: handles may outlive statics
    return *live;
}

} // namespace

HANDLE RegisterHandle(KernelObject* object) {
    std::lock_guard<std::mutex> lock(handlesMutex);
    LiveHandles().insert(object);
    return object;
}

KernelObject* LookUpHandle(HANDLE handle) {
    std::lock_guard<std::mutex> lock(handlesMutex);
    auto it = LiveHandles().find(static_cast<KernelObject*>(handle));
    return it == LiveHandles().end() ? nullptr : *it;
}

KernelObject* UnregisterHandle(HANDLE handle) {
    std::lock_guard<std::mutex> lock(handlesMutex);
    auto it = LiveHandles().find(static_cast<KernelObject*>(handle));
    if (it == LiveHandles().end())
        return nullptr;
    KernelObject* object = *it;
    // Erasing under the lock lets only one of two threads closing the same handle get the object.
    LiveHandles().erase(it);
    return object;
}
