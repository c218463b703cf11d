// DeviceContext: the object behind an HDC, drawing through Cairo, and the GDI state it keeps.
//
// Contract:
// - One base for every kind of device. It keeps the whole GDI state (GdiState: mapping mode, selected
//   objects, colours, modes, current position, clip) and the stack of saved states, converts between
//   logical and device units, and hands the drawing code a Cairo context over the device's surface in
//   device pixels (y down, clipped, no antialiasing unless asked). Which surface that is belongs to the
//   kind of device: AcquireSurface/ReleaseSurface, which default to a 1 x 1 surface nobody sees (a device
//   without pixels, like the headless screen). Memory contexts draw on their selected bitmap, metafile
//   contexts on a recording surface, printer contexts on a PDF surface. Shapes are drawn without
//   antialiasing, as GDI draws them, except on devices that say DrawsSmooth (a metafile, which is played
//   back at any scale).
// - Each kind answers DeviceCaps for the GetDeviceCaps indexes; an index it does not know gives 0, as on
//   Windows. MM_HIMETRIC scales by LOGPIXELSX/LOGPIXELSY.
// - The selected objects are held by shared_ptr, so an object deleted while selected stays valid here.
//   Destroying a context never deletes what is selected: the objects belong to their handles' owners.
// - A context is registered in the handle tables (platform/GdiObject.h) by RegisterDeviceContext and
//   looked up with LookUpDC; GetDC's contexts go back with ReleaseDC, the others with DeleteDC.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/GdiObject.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
class GdiBitmap;

struct GdiSelection {
    std::shared_ptr<GdiObject> object;
    HGDIOBJ handle = nullptr;
};

struct GdiState {
    int mapMode = MM_TEXT;
    GdiSelection pen, brush, font, bitmap;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int stretchMode = BLACKONWHITE;
    POINT position{0, 0}; // logical units
    bool clipped = false;
    RECT clip{0, 0, 0, 0}; // device pixels, normalised; empty clips everything
};

enum class DeviceRelease { ByDeleteDC, ByReleaseDC };

class DeviceContext : public GdiObject {
public:
    static constexpr GdiKind ObjectKind = GdiKind::DeviceContext;

    DeviceContext();
    ~DeviceContext() override;

    virtual int DeviceCaps(int index) const = 0;
    virtual DeviceRelease ReleasedBy() const { return DeviceRelease::ByDeleteDC; }
    virtual bool IsMemory() const { return false; }
    // Memory contexts take bitmaps; every other device refuses them.
    virtual bool AcceptsBitmaps() const { return false; }
    // Whether shapes are antialiased (text always is).
    virtual bool DrawsSmooth() const { return false; }

    GdiState& State() { return state_; }
    const GdiState& State() const { return state_; }
    int MapMode() const { return state_.mapMode; }
    void SetMapModeValue(int mode) { state_.mapMode = mode; }

    // Saved states: SaveState returns the new depth; RestoreState takes RestoreDC's argument.
    int SaveState();
    bool RestoreState(int saved);
    bool HoldsBitmap(const GdiBitmap* bitmap) const;

    // Device pixels per logical unit, signed (MM_HIMETRIC's y is negative).
    double ScaleX() const;
    double ScaleY() const;
    POINT ToDevice(POINT logical) const;
    POINT ToLogical(POINT device) const;
    // A logical rectangle in device pixels, normalised so left <= right and top <= bottom.
    RECT ToDeviceRect(int left, int top, int right, int bottom) const;
    // A length in logical x units as device pixels (rounded, never negative).
    double DeviceLengthX(double logical) const;

    // A Cairo context over the device surface in device pixels, clipped; EndDrawing finishes it. Null when
    // nothing can be drawn. Not nested.
    cairo_t* BeginDrawing();
    void EndDrawing(bool drew = true);

    // The device's pixels as a blit source; null when the device has none. flipped as in GdiBitmap::View;
    // withAlpha asks for the per-pixel alpha of a 32-bit bitmap (AlphaBlend).
    virtual cairo_surface_t* AcquireSourceSurface(bool* flipped, int* width, int* height,
                                                  bool withAlpha = false);
    virtual void ReleaseSourceSurface();

protected:
    // The surface drawing goes to, its size in pixels, and whether its rows are stored bottom-up.
    virtual cairo_surface_t* AcquireSurface(bool* flipped, int* width, int* height);
    virtual void ReleaseSurface(bool drew);
    // Called when RestoreState replaced the state, so a memory context can follow the bitmap it restored.
    virtual void StateRestored() {}

    GdiState state_;
    std::vector<GdiState> saved_;

private:
    cairo_surface_t* nowhere_ = nullptr; // the 1 x 1 surface of devices without pixels
    cairo_t* cr_ = nullptr;
};

// The capabilities of a device as it answered GetDeviceCaps at one moment: a copy, so it outlives that
// device (memory and metafile contexts answer as the context they were made for).
class DeviceCapsCopy {
public:
    explicit DeviceCapsCopy(const DeviceContext& like);
    int operator()(int index) const;

private:
    std::array<int, 128> caps_{};
};

// Registers a new context in the handle tables and returns its handle.
HDC RegisterDeviceContext(std::shared_ptr<DeviceContext> dc);
std::shared_ptr<DeviceContext> LookUpDC(HDC dc);
// The live context of a handle, or null with the last error ERROR_INVALID_HANDLE.
std::shared_ptr<DeviceContext> CheckedDC(HDC dc);
