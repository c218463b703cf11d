// TOleObjectCache: the OLE objects of one device (or one PDF document), each file opened once.
//
// Contract:
// - Objects are kept by the file they resolve to (core/ReportPath.h), compared exactly: two files whose
//   names differ only in case are two objects, and a name given in the wrong case still finds its file
//   (and so the object already loaded for it). A new object goes to the front; none is removed before
//   Clear (also the destructor).
// - Get returns the object, loading it on a miss; a failed load is not kept, so the next request tries
//   again (and a failure that TOleObject::Load reports is reported at every attempt). reason gets the
//   failure text.
// - Draw (TWinOleCache) draws the object, or "Can't load <name> (<reason>)" at the rectangle's top-left
//   corner in the context's current font and colours. GetSize gives the extent in hundredths of a
//   millimetre, (-1, -1) when the object cannot be loaded.
// - InstallOleObjectCache makes TWinCanvas devices use this cache (canvas/gdi/TWinOleCache.h); it returns
//   the factory it replaced, for tests to put back.
#pragma once

#include <memory>
#include <vector>

#include "canvas/gdi/TWinOleCache.h"
#include "canvas/ole/TOleObject.h"

class TOleObjectCache : public TWinOleCache {
public:
    TOleObjectCache() = default;
    ~TOleObjectCache() override;
    TOleObjectCache(const TOleObjectCache&) = delete;
    TOleObjectCache& operator=(const TOleObjectCache&) = delete;

    TOleObject* Get(const char* fileName, TStr& reason);
    void Draw(const char* fileName, HDC dc, double deviceScaleX, double deviceScaleY, const RECT& rect,
              POINT origin, double scaleX, double scaleY) override;
    TVector GetSize(const char* fileName) override;
    void Clear() override;

    int Count() const { return int(objects_.size()); }

private:
    struct TEntry {
        TStr path; // the resolved file, the key
        std::unique_ptr<TOleObject> object;
    };
    std::vector<TEntry> objects_; // the front of the list is the last element
};

std::unique_ptr<TWinOleCache> MakeOleObjectCache();
TWinOleCacheFactory InstallOleObjectCache();
