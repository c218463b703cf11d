// GdiObject: the object behind a GDI handle (device contexts, pens, brushes, fonts, bitmaps, enhanced
// metafiles), and the tables of live handles.
//
// Contract:
// - Every object is owned by a std::shared_ptr. RegisterGdiObject makes a new handle for it and puts the
//   pair in the table of its kind; the table keeps one reference until UnregisterGdiObject. Whatever else
//   holds a reference (a device context that has the object selected, a saved state) keeps it alive after
//   its handle is gone, which is how a pen deleted while selected goes on drawing safely.
// - Handles are a serial number with the kind in the low bits, counting up from a large base and never
//   reused, so a stale handle stays stale and a handle of one kind never finds an object of another.
//   LookUpGdiObject answers nullptr for a null, stale or wrong-kind handle.
// - Stock objects are made on the first use of the tables and live until the process ends; they are
//   registered as stock, and UnregisterGdiObject refuses them.
// - The tables are guarded by a mutex; the objects themselves are not (one drawing thread).
// - LiveGdiHandleCount is for tests: every kind together, stock objects excluded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/WinGdi.h"

enum class GdiKind : uint8_t { DeviceContext = 1, Pen = 2, Brush = 3, Font = 4, Bitmap = 5, EnhMetafile = 6 };

class GdiObject {
public:
    explicit GdiObject(GdiKind kind) : kind_(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    GdiKind Kind() const { return kind_; }

private:
    GdiKind kind_;
};

// Makes the stock objects when they do not exist yet; every lookup does it first.
void ReadyGdiTables();

void* RegisterGdiObject(std::shared_ptr<GdiObject> object, bool stock = false);
std::shared_ptr<GdiObject> LookUpGdiObject(const void* handle, GdiKind kind);
// The kind of a live handle, or 0 cast to GdiKind when it is not live.
GdiKind GdiHandleKind(const void* handle);
bool IsStockGdiObject(const void* handle);
// Forgets a live handle of that kind and returns its object; nullptr for anything else (stock included).
std::shared_ptr<GdiObject> UnregisterGdiObject(const void* handle, GdiKind kind);
size_t LiveGdiHandleCount();

template <class T> std::shared_ptr<T> LookUpGdi(const void* handle) {
    return std::static_pointer_cast<T>(LookUpGdiObject(handle, T::ObjectKind));
}
