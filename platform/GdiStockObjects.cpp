/*
 * Builds the shared brushes, pens, fonts and the one-pixel bitmap, and keeps their handles in an
 * array indexed by the GetStockObject constants. The first use of the handle tables runs
 * MakeStockObjects, which fills the array through three small helpers. Both getters call
 * ReadyGdiTables before they read, so the handles exist by then.
 */
#include "platform/GdiStockObjects.h"

#include <cstring>
#include <memory>

#include "platform/GdiBitmap.h"
#include "platform/GdiFont.h"
#include "platform/GdiPenBrush.h"

namespace {

// Slots that MakeStockObjects does not fill stay null, because the array has static storage.
constexpr int StockCount = DEFAULT_GUI_FONT + 1;
HGDIOBJ stock[StockCount];
HBITMAP defaultBitmap;

void Brush(int index, COLORREF color, UINT style = BS_SOLID) {
    stock[index] = RegisterGdiObject(std::make_shared<GdiBrush>(style, color, 0), true);
}

void Pen(int index, int style, COLORREF color) {
    stock[index] = RegisterGdiObject(std::make_shared<GdiPen>(style, 1, color), true);
}

// The stock fonts name Windows faces that fontconfig does not know; they land on its default face. Their
// heights are pixels of a 96-dpi screen, on every device.
void Font(int index, LONG height, LONG weight, const char* face, BYTE pitchAndFamily) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfPitchAndFamily = pitchAndFamily;
    // At most 31 characters go into the zeroed structure, so the name stays terminated.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    auto object = std::make_shared<GdiFont>(font);
    object->screenSized = true;
    stock[index] = RegisterGdiObject(object, true);
}

} // namespace

// Runs inside the static initialiser of ReadyTables, so nothing here may look up a handle or
// register one without the stock flag: either would enter that initialiser again.
void MakeStockObjects() {
    Brush(WHITE_BRUSH, RGB(255, 255, 255));
    Brush(LTGRAY_BRUSH, RGB(192, 192, 192));
    Brush(GRAY_BRUSH, RGB(128, 128, 128));
    Brush(DKGRAY_BRUSH, RGB(64, 64, 64));
    Brush(BLACK_BRUSH, RGB(0, 0, 0));
    Brush(NULL_BRUSH, 0, BS_NULL);
    Pen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
    Pen(BLACK_PEN, PS_SOLID, RGB(0, 0, 0));
    Pen(NULL_PEN, PS_NULL, 0);
    Font(OEM_FIXED_FONT, 12, FW_NORMAL, "Terminal", FIXED_PITCH | FF_MODERN);
    Font(ANSI_FIXED_FONT, 12, FW_NORMAL, "Courier", FIXED_PITCH | FF_MODERN);
    Font(ANSI_VAR_FONT, 12, FW_NORMAL, "MS Sans Serif", VARIABLE_PITCH | FF_SWISS);
    Font(SYSTEM_FONT, 16, FW_BOLD, "System", VARIABLE_PITCH | FF_SWISS);
    Font(DEVICE_DEFAULT_FONT, 16, FW_BOLD, "System", VARIABLE_PITCH | FF_SWISS);
    Font(SYSTEM_FIXED_FONT, 16, FW_NORMAL, "Fixedsys", FIXED_PITCH | FF_MODERN);
    // A negative height is the em itself: 11 pixels at 96 dpi, or 8.25 points. The positive
    // heights above include ascent and descent.
    Font(DEFAULT_GUI_FONT, -11, FW_NORMAL, "MS Shell Dlg", VARIABLE_PITCH | FF_SWISS);
    DWORD error = 0;
    defaultBitmap = static_cast<HBITMAP>(RegisterGdiObject(GdiBitmap::Create(1, 1, 32, &error), true));
}

HGDIOBJ StockObject(int index) {
    ReadyGdiTables();
    return index >= 0 && index < StockCount ? stock[index] : nullptr;
}

HBITMAP DefaultBitmap() {
    ReadyGdiTables();
    return defaultBitmap;
}
