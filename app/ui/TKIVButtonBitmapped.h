// TKIVButtonBitmapped: a toolbar button drawn from a built-in image, one look per state.
//
// Contract:
// - The image is not owned (built-in images live for the whole process); a null image makes a button of
//   size 0 that draws nothing and is never hit.
// - Looks, at the button's position moved by the paint offset: normal, the normal variant with the
//   button's alpha (the toolbar uses 180); hot, a highlight square (red 230, green 200, blue 100)
//   reaching 4 pixels beyond the image on every side under the lighter variant; pressed, the same
//   square under the darker variant; disabled, the grey variant.
#pragma once

#include "app/ui/TKIVBitmapped.h"
#include "app/ui/TKIVButton.h"

class TKIVButtonBitmapped : public TKIVButton {
public:
    static constexpr COLORREF HighlightColor = RGB(230, 200, 100);
    static constexpr int HighlightMargin = 4;

    TKIVButtonBitmapped(int32_t id, const TKIVBitmapped* image, const char* tooltip, int32_t alpha,
                        TKIVReactor* reactor)
        : TKIVButton(id, tooltip, reactor), image_(image), alpha_(alpha) {}

    void Paint(HDC dc, int x, int y) override;
    int GetWidth() const override { return image_ ? image_->Width() : 0; }
    int GetHeight() const override { return image_ ? image_->Height() : 0; }

    int32_t Alpha() const { return alpha_; }

private:
    const TKIVBitmapped* image_;
    int32_t alpha_;
};
