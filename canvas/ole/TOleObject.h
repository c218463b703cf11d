// TOleObject: one document of another application named by file, loaded once and drawn into device
// contexts.
//
// Contract:
// - Load stores the name as given, creates the document (TSuperOleClientItem) and reads its extent. A
//   creation that fails gives the reason text of its status code (OleStatusText). An exception while
//   creating is reported as "GENERIC ERROR" (TExecutionLog::Error, no box in a silent run), with an empty
//   reason and a failed load. Load never throws.
// - GetExtent: hundredths of a millimetre, (-1, -1) until a load succeeds.
// - Draw takes the rectangle and origin in the context's logical units, the device's scales (logical
//   units per hundredth of a millimetre, signed) and the report's scale factors. The object fills
//   (left + ox, top + oy) to that corner plus its scaled extent, clipped to the rectangle; the context's
//   state (clip included) is saved and restored around it.
// - Drawing is bounded: a rectangle whose device size is not positive or exceeds kMaxOleDrawPixels on a
//   side draws nothing, and only the pixels inside the context's clip and surface are rasterised.
#pragma once

#include <memory>

#include "canvas/ole/TSuperOleClientItem.h"
#include "core/TStr.h"
#include "platform/WinGdi.h"

// The largest side, in device pixels, an object is drawn at (Cairo's coordinates stay exact below it).
constexpr int kMaxOleDrawPixels = 1 << 22;

// The reason text of a creation's status code: the OLE status table, else "unknown error; sc=" and the
// code as a signed decimal number.
TStr OleStatusText(OleStatus status);

class TOleObject {
public:
    TOleObject();
    ~TOleObject();
    TOleObject(const TOleObject&) = delete;
    TOleObject& operator=(const TOleObject&) = delete;

    bool Load(const char* fileName, TStr& reason);
    const TStr& Name() const { return name_; }
    void GetExtent(int& width, int& height) const {
        width = width_;
        height = height_;
    }
    void Draw(HDC dc, double deviceScaleX, double deviceScaleY, const RECT& rect, POINT origin, double scaleX,
              double scaleY) const;
    // Draws into (0, 0) to the extent at dpi dots per inch, for rendering into a bitmap.
    void DrawAtDpi(HDC dc, int dpi) const;

private:
    void DrawInto(HDC dc, int left, int top, int right, int bottom) const;

    TStr name_;
    std::unique_ptr<TSuperOleClientItem> item_;
    int width_ = -1;
    int height_ = -1;
};
