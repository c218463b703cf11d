// TOVXInfoBox: the page-number box of the preview window ("Pagina 3/10"), an object of the window drawn
// over the pages at the bottom-right corner.
//
// Contract:
// - Id 100. SetPage fills in the page-number string (TKIVStrings, %PAGENUM% and %PAGES%, each "-" when
//   not positive) and measures it with the box's font ("Arial" at 16 pixels) on the window's context, or
//   the screen's without a window: the box is the text plus 5 pixels left and right and 2 above and
//   below. SetPage and SetPosition mark it dirty.
// - Paint writes the text centred in the box on one line, transparent, in black. The box never contains
//   a point (TKIVObject's Contains): no tooltip, no mouse input.
#pragma once

#include "app/ui/TKIVFont.h"
#include "app/ui/TKIVObject.h"
#include "core/TStr.h"
#include "platform/WinUser.h"

class TKIVKeyList;

// A page number or count for the page texts (strings 111 to 113): the number, or "-" when it is not
// positive.
void WritePageCount(TKIVKeyList& keys, const char* name, int value);

class TOVXInfoBox : public TKIVObject {
public:
    static constexpr int32_t ObjectId = 100;

    TOVXInfoBox();

    void SetPage(HWND window, int page, int pages);

    void Paint(HDC dc, int x, int y) override;
    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    int GetX() const override { return x_; }
    int GetY() const override { return y_; }
    void SetPosition(int x, int y) override;

    const TStr& Text() const { return text_; }

private:
    TStr text_;
    TKIVFont font_;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};
