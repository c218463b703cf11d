#include "app/ui/TKIVObject.h"

TStr TKIVObject::GetTooltip(RECT* rect) const {
    if (rect) {
        rect->left = GetX();
        rect->top = GetY();
        rect->right = GetX() + GetWidth();
        rect->bottom = GetY() + GetHeight();
    }
    return tooltip_;
}
