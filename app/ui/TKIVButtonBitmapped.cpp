#include "app/ui/TKIVButtonBitmapped.h"

void TKIVButtonBitmapped::Paint(HDC dc, int dx, int dy) {
    dirty_ = false;
    if (!image_)
        return;
    int x = x_ + dx, y = y_ + dy;
    if (state_ == Normal) {
        image_->Draw(dc, x, y, TKIVBitmapped::Normal, alpha_);
        return;
    }
    if (state_ == Pressed || state_ == Hot) {
        HBRUSH brush = CreateSolidBrush(HighlightColor);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        // Without a pen a rectangle leaves out its right and bottom edge: one more there gives the
        // margin on every side.
        Rectangle(dc, x - HighlightMargin, y - HighlightMargin, x + GetWidth() + HighlightMargin + 1,
                  y + GetHeight() + HighlightMargin + 1);
        if (oldPen)
            SelectObject(dc, oldPen);
        if (oldBrush)
            SelectObject(dc, oldBrush);
        DeleteObject(brush);
        image_->Draw(dc, x, y, state_ == Pressed ? TKIVBitmapped::Darker : TKIVBitmapped::Lighter, 255);
        return;
    }
    image_->Draw(dc, x, y, TKIVBitmapped::Grey, 79);
}
