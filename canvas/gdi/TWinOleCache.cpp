/*
 * Hands out OLE caches through one process-wide factory pointer. Creation asks that factory first
 * and falls back to a cache whose every object fails, so a caller gets a usable object either way.
 */
#include "canvas/gdi/TWinOleCache.h"

#include <string>

namespace {

class TFailingOleCache : public TWinOleCache {
public:
    void Draw(const char* file, HDC dc, double, double, const RECT& rect, POINT, double, double) override {
        DrawOleFailure(dc, file, "unknown error; sc=-2147221164", rect);
    }
    TVector GetSize(const char*) override { return TVector(-1, -1); }
    void Clear() override {}
};

TWinOleCacheFactory factory = nullptr;

} // namespace

// Returning the old pointer lets a caller put it back after a temporary change.
TWinOleCacheFactory SetWinOleCacheFactory(TWinOleCacheFactory next) {
    TWinOleCacheFactory previous = factory;
    factory = next;
    return previous;
}

TWinOleCacheFactory WinOleCacheFactory() {
    return factory;
}

std::unique_ptr<TWinOleCache> MakeWinOleCache() {
    // A factory that returns null is treated like an absent one: control falls through to the
    // failing cache.
    if (factory)
        if (std::unique_ptr<TWinOleCache> cache = factory())
            return cache;
    return std::make_unique<TFailingOleCache>();
}

void DrawOleFailure(HDC dc, const char* file, const char* reason, const RECT& rect) {
    std::string text = "Can't load ";
    text += file ? file : "";
    text += " (";
    text += reason ? reason : "";
    text += ")";
    TextOutA(dc, rect.left, rect.top, text.c_str(), int(text.size()));
}
