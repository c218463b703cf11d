#include "app/ui/TKIVToolbarLogic.h"

#include <algorithm>

#include "app/ui/TKIVObject.h"

namespace {
constexpr int32_t kMargin = 6;      // around the row, and between two objects of a group
constexpr int32_t kGroupSpace = 20; // added before an object that starts a new group
} // namespace

void TKIVToolbarLogic::Add(TKIVObject* object, bool newGroup) {
    entries_.push_back({object, newGroup});
    Layout();
}

void TKIVToolbarLogic::Layout() {
    int32_t height = 0;
    for (const Entry& e : entries_)
        height = std::max(height, int32_t(e.object->GetHeight()));
    int32_t x = kMargin;
    for (const Entry& e : entries_) {
        x += kMargin;
        if (e.newGroup)
            x += kGroupSpace;
        e.object->SetPosition(x, (height - e.object->GetHeight()) / 2 + kMargin);
        x += e.object->GetWidth();
    }
    totalWidth_ = x + kMargin;
    totalHeight_ = height + 2 * kMargin;
}
