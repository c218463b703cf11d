// DeviceContext: the object behind an HDC.
//
// Contract:
// - Each kind of device (the headless screen now; image, printer and metafile devices later) derives
//   from it and answers DeviceCaps for the GetDeviceCaps indexes; an index it does not know gives 0, as
//   on Windows.
// - The mapping mode is kept here because every kind of device has one; SetMapMode validates it before
//   it gets here, so mapMode_ holds a valid MM_ value unless a derived device sets another on purpose.
// - Owned by whoever obtained the HDC; deleted through ReleaseDC or DeleteDC (virtual destructor).
#pragma once

#include "platform/WinGdi.h"

class DeviceContext {
public:
    virtual ~DeviceContext() = default;

    virtual int DeviceCaps(int index) const = 0;

    int MapMode() const { return mapMode_; }
    void SetMapModeValue(int mode) { mapMode_ = mode; }

protected:
    int mapMode_ = MM_TEXT;
};
