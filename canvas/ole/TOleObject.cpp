/*
 * Loads a document through item_ and works out where it lands in a device context. Load records
 * the extent, which Draw and DrawAtDpi scale into a logical rectangle; both hand that to DrawInto,
 * which maps it to device pixels and has item_ render there. A negative extent marks an object
 * without a successful load, and both drawing methods then return at once.
 */
#include "canvas/ole/TOleObject.h"

#include <cmath>
#include <exception>

#include "core/SaturatingInt.h"
#include "core/TExecutionLog.h"
#include "core/TStrStream.h"
#include "platform/DeviceContext.h"
#include "platform/Himetric.h"

TStr OleStatusText(OleStatus status) {
    switch (uint32_t(status)) {
    case 0x80030002u:
        return "File not found";
    case 0x80030070u:
        return "The medium is full";
    case 0x8004000Au:
        return "Not able to bind to source";
    case 0x80040064u:
        return "Invalid FORMATETC structure";
    case 0x80040068u:
        return "Invalid LINDEX";
    case 0x80040069u:
        return "Invalid TYMED";
    case 0x8007000Eu:
        return "Out of memory";
    default:
        break;
    }
    TStr text;
    text.Stream() << "unknown error; sc=" << status;
    return text;
}

TOleObject::TOleObject() : item_(std::make_unique<TSuperOleClientItem>()) {}

TOleObject::~TOleObject() = default;

bool TOleObject::Load(const char* fileName, TStr& reason) {
    name_ = fileName ? fileName : "";
    reason = "";
    // Reset before the attempt, so a failed reload cannot leave the previous document's size
    // behind and let Draw go ahead.
    width_ = height_ = -1;
    try {
        OleStatus status = kOleOk;
        if (!item_->CreateFromFileHr(status, name_.c_str())) {
            reason = OleStatusText(status);
            return false;
        }
        item_->GetExtent(width_, height_);
        return true;
    } catch (...) {
        LogError(nullptr, "GENERIC ERROR");
    }
    return false;
}

void TOleObject::Draw(HDC dc, double deviceScaleX, double deviceScaleY, const RECT& rect, POINT origin,
                      double scaleX, double scaleY) const {
    if (width_ < 0 || height_ < 0)
        return;
    const int saved = SaveDC(dc);
    if (saved == 0)
        return;
    // This can only narrow the clip already in dc, so the caller's own clip still holds.
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    // The report scale is applied and truncated first, then the device scale: an extent of 101 at
    // 0.5 gives 50, and at a device scale of 2 then 100, not 101. A negative device scale gives a
    // negative size, which DrawInto accepts.
    const int w = TruncateToInt(TruncateToInt(width_ * scaleX) * deviceScaleX);
    const int h = TruncateToInt(TruncateToInt(height_ * scaleY) * deviceScaleY);
    // The origin moves the whole drawing: the bottom-right corner follows the top-left one, so the object
    // keeps its scaled size (moving only the top-left corner would squeeze or mirror it).
    const int left = SaturateToInt(int64_t(rect.left) + origin.x);
    const int top = SaturateToInt(int64_t(rect.top) + origin.y);
    DrawInto(dc, left, top, SaturateToInt(int64_t(left) + w), SaturateToInt(int64_t(top) + h));
    RestoreDC(dc, saved);
}

void TOleObject::DrawAtDpi(HDC dc, int dpi) const {
    if (width_ < 0 || height_ < 0)
        return;
    // Adding 0.5 rounds to the nearest pixel: 1000 at 96 dpi is 37.8 and becomes 38.
    DrawInto(dc, 0, 0, TruncateToInt(width_ * double(dpi) / HimetricPerInch + 0.5),
             TruncateToInt(height_ * double(dpi) / HimetricPerInch + 0.5));
}

void TOleObject::DrawInto(HDC dc, int left, int top, int right, int bottom) const {
    std::shared_ptr<DeviceContext> context = CheckedDC(dc);
    if (!context)
        return;
    const POINT a = context->ToDevice(POINT{left, top});
    const POINT b = context->ToDevice(POINT{right, bottom});
    // On a flipped axis the second corner maps before the first, so the smaller coordinate is the
    // start and the size is absolute. The subtraction is done in double because two distant int
    // coordinates could overflow.
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    const double width = std::abs(double(b.x) - a.x), height = std::abs(double(b.y) - a.y);
    if (width < 1 || height < 1 || width > kMaxOleDrawPixels || height > kMaxOleDrawPixels)
        return;
    cairo_t* cr = context->BeginDrawing();
    if (!cr)
        return;
    item_->Render(cr, x, y, width, height);
    context->EndDrawing(true);
}
