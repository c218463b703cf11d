#include "platform/GdiObject.h"

#include <mutex>
#include <unordered_map>

#include "platform/GdiStockObjects.h"

namespace {

struct Entry {
    std::shared_ptr<GdiObject> object;
    bool stock;
};

struct Tables {
    std::mutex mutex;
    std::unordered_map<uintptr_t, Entry> live;
    uint64_t nextSerial = 0x1000; // handle values far from small integers and from the null handle
    size_t stockCount = 0;
};

constexpr unsigned KindBits = 3;

// Never destroyed: device contexts and objects may be released from static destructors of other files.
Tables& TheTables() {
    static auto* tables = new Tables;
    return *tables;
}

uintptr_t Key(const void* handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

GdiKind KindOfKey(uintptr_t key) {
    return GdiKind(key & ((1u << KindBits) - 1));
}

// Makes the stock objects before the first handle of a caller is handed out, so that their handles are
// stable and the stock objects exist whenever anything is looked up.
Tables& ReadyTables() {
    static bool ready = (MakeStockObjects(), true);
    (void)ready;
    return TheTables();
}

} // namespace

void ReadyGdiTables() {
    ReadyTables();
}

void* RegisterGdiObject(std::shared_ptr<GdiObject> object, bool stock) {
    Tables& t = stock ? TheTables() : ReadyTables();
    std::lock_guard<std::mutex> lock(t.mutex);
    uintptr_t key = uintptr_t(t.nextSerial++ << KindBits) | uintptr_t(object->Kind());
    t.live.emplace(key, Entry{std::move(object), stock});
    if (stock)
        ++t.stockCount;
    return reinterpret_cast<void*>(key);
}

std::shared_ptr<GdiObject> LookUpGdiObject(const void* handle, GdiKind kind) {
    if (!handle || KindOfKey(Key(handle)) != kind)
        return nullptr;
    Tables& t = ReadyTables();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.live.find(Key(handle));
    return it == t.live.end() ? nullptr : it->second.object;
}

GdiKind GdiHandleKind(const void* handle) {
    Tables& t = ReadyTables();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.live.count(Key(handle)) ? KindOfKey(Key(handle)) : GdiKind(0);
}

bool IsStockGdiObject(const void* handle) {
    Tables& t = ReadyTables();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.live.find(Key(handle));
    return it != t.live.end() && it->second.stock;
}

std::shared_ptr<GdiObject> UnregisterGdiObject(const void* handle, GdiKind kind) {
    if (!handle || KindOfKey(Key(handle)) != kind)
        return nullptr;
    Tables& t = ReadyTables();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.live.find(Key(handle));
    if (it == t.live.end() || it->second.stock)
        return nullptr;
    std::shared_ptr<GdiObject> object = std::move(it->second.object);
    t.live.erase(it);
    return object;
}

size_t LiveGdiHandleCount() {
    Tables& t = ReadyTables();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.live.size() - t.stockCount;
}
