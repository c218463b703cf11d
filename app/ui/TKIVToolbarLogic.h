// TKIVToolbarLogic: lays out a row of objects (the toolbar of the preview) from the left edge, groups
// apart.
//
// Contract:
// - The objects are not owned (their window owns them) and must outlive the layout.
// - Every Add lays the whole row out again: the row is as high as its highest object; each object is
//   centred vertically in it (the half truncating toward zero), 6 pixels below the top; the first one
//   sits at x = 12, objects of a group are 6 pixels apart, and an object that starts a new group comes
//   26 pixels after the one before it. TotalWidth and TotalHeight take 6 pixels of margin around the
//   row.
#pragma once

#include <cstdint>
#include <vector>

class TKIVObject;

class TKIVToolbarLogic {
public:
    virtual ~TKIVToolbarLogic() = default;

    virtual void Add(TKIVObject* object, bool newGroup);

    int32_t TotalWidth() const { return totalWidth_; }
    int32_t TotalHeight() const { return totalHeight_; }

private:
    void Layout();

    struct Entry {
        TKIVObject* object;
        bool newGroup;
    };
    int32_t totalWidth_ = 0;
    int32_t totalHeight_ = 0;
    std::vector<Entry> entries_;
};
