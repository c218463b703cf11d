// TR2DTTextCache: the RTF texts of one device, each file read once and kept for the device's lifetime.
//
// Contract:
// - Get(fileName) returns the entry of that exact name (found by its CRC-32, then compared by name, so
//   two names with one hash are two entries), reading the file on the first request. Failures are cached
//   too: the entry then shows the messages; a file changed on disk later is not read again.
// - The cache owns its entries; Clear and the destructor delete them. Entries come from the factory: the
//   GDI cache (TR2DTTextCacheWin32.h) makes TR2DTTextWin32Font entries on its font cache and device
//   context; tests and other devices give their own.
#pragma once

#include "canvas/text/TR2DTTextFile.h"

#include <functional>
#include <memory>
#include <vector>

class TR2DTTextCache {
public:
    using Factory = std::function<TR2DTTextFile*()>;

    explicit TR2DTTextCache(Factory factory) : factory_(std::move(factory)) {}
    ~TR2DTTextCache() { Clear(); }
    TR2DTTextCache(const TR2DTTextCache&) = delete;
    TR2DTTextCache& operator=(const TR2DTTextCache&) = delete;

    TR2DTTextFile* Get(const char* fileName);
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }

private:
    Factory factory_;
    std::vector<std::unique_ptr<TR2DTTextFile>> items_;
};
