/*
 * Keeps each loaded object under its resolved path and loads it on the first request. Draw and
 * GetSize both go through Get, so measuring a file and then drawing it opens it once. The two
 * functions at the end plug this cache in as the factory's product.
 */
#include "canvas/ole/TOleObjectCache.h"

#include "core/ReportPath.h"

TOleObjectCache::~TOleObjectCache() {
    Clear();
}

TOleObject* TOleObjectCache::Get(const char* fileName, TStr& reason) {
    const TStr path = ResolveReportPath(fileName ? fileName : "");
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if (it->path == path) {
            reason = "";
            return it->object.get();
        }
    auto object = std::make_unique<TOleObject>();
    // Load gets the name as given, not the resolved path, so Name() keeps the caller's spelling.
    if (!object->Load(fileName, reason))
        return nullptr;
    // The entry owns the object by pointer, so growth of the vector leaves pointers returned
    // earlier valid until Clear.
    objects_.push_back(TEntry{path, std::move(object)});
    return objects_.back().object.get();
}

void TOleObjectCache::Draw(const char* fileName, HDC dc, double deviceScaleX, double deviceScaleY,
                           const RECT& rect, POINT origin, double scaleX, double scaleY) {
    TStr reason;
    if (TOleObject* object = Get(fileName, reason))
        object->Draw(dc, deviceScaleX, deviceScaleY, rect, origin, scaleX, scaleY);
    else
        DrawOleFailure(dc, fileName, reason.c_str(), rect);
}

TVector TOleObjectCache::GetSize(const char* fileName) {
    TStr reason;
    TOleObject* object = Get(fileName, reason);
    if (!object)
        return TVector(-1, -1);
    int width = -1, height = -1;
    object->GetExtent(width, height);
    return TVector(width, height);
}

void TOleObjectCache::Clear() {
    objects_.clear();
}

std::unique_ptr<TWinOleCache> MakeOleObjectCache() {
    return std::make_unique<TOleObjectCache>();
}

TWinOleCacheFactory InstallOleObjectCache() {
    return SetWinOleCacheFactory(&MakeOleObjectCache);
}
