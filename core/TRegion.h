// TRegion: the rectangles a node occupies, one TPortRect per placed child or port, with the bounds the
// placement engine gives the node.
//
// Contract: a region owns its entries (copies of what was added). Indexes handed in by report code are
// checked: Entry() gives null outside 0..Count()-1, and the port searches clamp their start index, so no
// call reads past the entries. Copying (assignment, BuildFrom) builds the new content before dropping the
// old one, so a region may be copied from itself.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/TGrowArray.h"
#include "core/TRect.h"

struct TPortRect {
    int32_t objectId = -1; // the child's index in the node's child array, -1 for the node's own rectangles
    int32_t portId = -1;   // the port of the node's class, -1 for the node itself
    TRect rect;

    TPortRect() = default;
    TPortRect(int32_t port, const TRect& r, int32_t object) : objectId(object), portId(port), rect(r) {}

    // Port id, both corners (as points) and object id equal.
    bool operator==(const TPortRect& o) const {
        return portId == o.portId && rect.p1 == o.rect.p1 && rect.p2 == o.rect.p2 && objectId == o.objectId;
    }
};

// PORT:ID:0 RECT:{(0,0),(100,50)} OBJID:ID:BAD
std::ostream& operator<<(std::ostream& out, const TPortRect& pr);

class TRegion {
public:
    static constexpr int32_t kStep = 16;

    TRegion() = default;
    TRegion(const TRegion& other) = default;
    TRegion& operator=(const TRegion& other);

    int32_t Count() const { return entries_.Count(); }
    // The entry at index i, or null when i is outside the entries.
    const TPortRect* Entry(int32_t i) const;
    int32_t Capacity() const { return entries_.Capacity(); }

    const TRect& Bounds() const { return bounds_; }
    void SetBounds(const TRect& r) { bounds_ = r; }

    void Add(const TPortRect& pr) { entries_.Append(pr); }
    // Appends {object, port, rect} unless rect is bad.
    void AddRect(int32_t portId, const TRect& rect, int32_t objectId);
    // Frees the entries; the bounds stay.
    void Clear() { entries_.Clear(); }

    // The union of every entry's rect in order; all undefined for an empty region.
    TRect MinRect() const;
    // The union of the rects with that port id; all undefined when there is none.
    TRect PortRect(int32_t portId) const;
    int32_t PortFirst(int32_t portId) const;
    int32_t PortLast(int32_t portId) const;
    // First entry with portId after index `after` (from 0 when after < 0), or -1.
    int32_t PortNext(int32_t portId, int32_t after) const;
    // Last entry with portId before index `before` (from the end when before < 0), or -1.
    int32_t PortPrev(int32_t portId, int32_t before) const;

    // Same entries in any order, duplicates matched in number.
    bool SameSet(const TRegion& other) const;
    // One entry per port of other: the node's own union (port -1) first, then ports in ascending order,
    // each with object id -1; bad unions are skipped. The bounds are not changed.
    void BuildFrom(const TRegion& other);

    // "REGION:" then one indented line per entry, or " (empty)".
    void Print(std::ostream& out) const;

private:
    TGrowArray<TPortRect, kStep> entries_;
    TRect bounds_;
};
