// TWinOleCache: the OLE objects of one GDI device, drawn and measured by file name.
//
// Contract:
// - Each TWinCanvas owns one, made by the factory installed with SetWinOleCacheFactory (the OLE library
//   installs its own at start-up) or, while none is installed, the failing cache below.
// - Draw gets the rectangle and origin in the device context's logical units and the device's two
//   scales; an object that cannot be loaded is shown as "Can't load <name> (<reason>)" in the context's
//   current font and colours at the rectangle's top-left corner. GetSize answers the extent in
//   hundredths of a millimetre, (-1, -1) when the object cannot be loaded.
// - The failing cache loads nothing: every object fails with the reason of a document kind nobody can
//   open ("unknown error; sc=-2147221164", REGDB_E_CLASSNOTREG).
#pragma once

#include <memory>

#include "core/TVector.h"
#include "platform/WinGdi.h"

class TWinOleCache {
public:
    virtual ~TWinOleCache() = default;
    virtual void Draw(const char* file, HDC dc, double deviceScaleX, double deviceScaleY, const RECT& rect,
                      POINT origin, double scaleX, double scaleY) = 0;
    virtual TVector GetSize(const char* file) = 0;
    virtual void Clear() = 0;
};

using TWinOleCacheFactory = std::unique_ptr<TWinOleCache> (*)();
// Returns the previous factory; null puts the failing cache back. The factory is process-wide state
// (canvas/gdi/GdiProcessState.h).
TWinOleCacheFactory SetWinOleCacheFactory(TWinOleCacheFactory factory);
// The factory installed now (null: none, new devices get the failing cache).
TWinOleCacheFactory WinOleCacheFactory();
std::unique_ptr<TWinOleCache> MakeWinOleCache();

// Writes "Can't load " name " (" reason ")" at the rectangle's top-left corner.
void DrawOleFailure(HDC dc, const char* file, const char* reason, const RECT& rect);
