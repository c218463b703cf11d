#include "core/TRegion.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "core/TFlag.h"
#include "core/indentstream.h"

std::ostream& operator<<(std::ostream& out, const TPortRect& pr) {
    return out << "PORT:" << TId(pr.portId) << " RECT:" << pr.rect << " OBJID:" << TId(pr.objectId);
}

TRegion& TRegion::operator=(const TRegion& other) {
    if (this != &other) {
        entries_ = other.entries_; // TGrowArray copies before it frees
        bounds_ = other.bounds_;
    }
    return *this;
}

const TPortRect* TRegion::Entry(int32_t i) const {
    return i >= 0 && i < entries_.Count() ? &entries_[i] : nullptr;
}

void TRegion::AddRect(int32_t portId, const TRect& rect, int32_t objectId) {
    if (rect.IsValid())
        entries_.Append(TPortRect(portId, rect, objectId));
}

TRect TRegion::MinRect() const {
    TRect r;
    if (entries_.Empty())
        return r;
    r = entries_[0].rect;
    for (const TPortRect& e : entries_)
        r.Union(e.rect);
    return r;
}

TRect TRegion::PortRect(int32_t portId) const {
    TRect r;
    bool found = false;
    for (const TPortRect& e : entries_) {
        if (e.portId != portId)
            continue;
        if (!found) {
            r = e.rect; // the first one found is taken unchanged
            found = true;
        } else {
            r.Union(e.rect);
        }
    }
    return r;
}

int32_t TRegion::PortFirst(int32_t portId) const {
    return PortNext(portId, -1);
}

int32_t TRegion::PortLast(int32_t portId) const {
    return PortPrev(portId, -1);
}

int32_t TRegion::PortNext(int32_t portId, int32_t after) const {
    // `after` comes from report code: start past it without overflowing, and a start beyond the
    // entries simply finds nothing.
    int64_t start = after < 0 ? 0 : static_cast<int64_t>(after) + 1;
    for (int64_t i = start; i < entries_.Count(); ++i)
        if (entries_[static_cast<int32_t>(i)].portId == portId)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t TRegion::PortPrev(int32_t portId, int32_t before) const {
    // A `before` beyond the entries is clamped to the end.
    int32_t end = before < 0 || before > entries_.Count() ? entries_.Count() : before;
    for (int32_t i = end - 1; i >= 0; --i)
        if (entries_[i].portId == portId)
            return i;
    return -1;
}

bool TRegion::SameSet(const TRegion& other) const {
    if (entries_.Count() != other.entries_.Count())
        return false;
    std::vector<bool> used(static_cast<size_t>(other.entries_.Count()), false);
    for (const TPortRect& e : entries_) {
        bool matched = false;
        for (int32_t k = 0; k < other.entries_.Count(); ++k) {
            if (!used[k] && other.entries_[k] == e) {
                used[k] = true;
                matched = true;
                break;
            }
        }
        if (!matched)
            return false;
    }
    return true;
}

void TRegion::BuildFrom(const TRegion& other) {
    // Walking the port ids that occur (ascending) gives the same entries as walking 0..highest, without
    // a loop of two thousand million steps when report code placed something on a huge port id.
    std::vector<int32_t> ports;
    for (const TPortRect& e : other.entries_)
        if (e.portId >= 0)
            ports.push_back(e.portId);
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());

    TGrowArray<TPortRect, kStep> built; // built apart: other may be this region
    TRect own = other.PortRect(-1);
    if (own.IsValid())
        built.Append(TPortRect(-1, own, -1));
    for (int32_t p : ports) {
        TRect r = other.PortRect(p);
        if (r.IsValid())
            built.Append(TPortRect(p, r, -1));
    }
    entries_.Swap(built);
}

void TRegion::Print(std::ostream& out) const {
    out << "REGION:\n";
    out.flush();
    if (entries_.Empty()) {
        out << " (empty)\n";
    } else {
        {
            indentstream in(&out, "  ");
            for (int32_t i = 0; i < entries_.Count(); ++i)
                in << '(' << i << ") " << entries_[i] << '\n';
            in.flush();
        }
        out << '\n';
    }
    out.flush();
}
