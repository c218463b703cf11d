/*
 * Remembers finished text layouts so that the same text, format and width need not be laid out
 * again. A recording runs Begin, EndLine for each line, then Commit; its lines and events are
 * appended to the shared arrays behind those already held. linesAt_ and eventsAt_ mark that
 * border: dropping a recording cuts back to them, committing moves them forward. Find reaches held
 * layouts through an open-addressed hash table.
 */
#include "app/pdf/TPDFTextLayouts.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

constexpr size_t TableSize = 2 * TPDFTextLayouts::MaxLayouts; // at most half full
static_assert((TableSize & (TableSize - 1)) == 0, "slots are masked");

// Within +-2 x OriginLimit of the origin: moved to any origin within +-OriginLimit, it stays inside the
// int range.
bool Near(int64_t value, int64_t origin) {
    // The 64-bit operands keep the difference of two ints from overflowing.
    const int64_t d = value - origin;
    const int64_t reach = 2 * int64_t(TPDFTextLayouts::OriginLimit);
    return d > -reach && d < reach;
}

} // namespace

// The format counts by its address, not its content, so an equal format at another address is a
// different key.
uint64_t TPDFTextLayouts::Hash(const TDTFormat* format, int width, const char* text, size_t length) {
    uint64_t h = std::hash<std::string_view>()(std::string_view(text, length));
    h ^= reinterpret_cast<uintptr_t>(format) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= static_cast<uint32_t>(width) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

size_t TPDFTextLayouts::Slot(uint64_t hash, const TDTFormat* format, int width, const char* text,
                             size_t length) const {
    // Linear probing: returns the slot of the matching entry or the first free one. It ends
    // because the table is at most half full. A slot holds the entry index plus one, 0 meaning
    // free.
    for (size_t slot = hash & (TableSize - 1);; slot = (slot + 1) & (TableSize - 1)) {
        const uint32_t held = table_[slot];
        if (held == 0)
            return slot;
        const TEntry& e = entries_[held - 1];
        if (e.hash == hash && e.format == format && e.width == width && e.textLength == length &&
            std::memcmp(texts_.data() + e.textAt, text, length) == 0)
            return slot;
    }
}

bool TPDFTextLayouts::Find(const TDTFormat* format, int width, const char* text, size_t length,
                           TLayout& found) const {
    // The table has no slots until the first Commit, so an empty cache must not reach Slot.
    if (entries_.empty() || length > MaxTextBytes)
        return false;
    const uint32_t held = table_[Slot(Hash(format, width, text, length), format, width, text, length)];
    if (held == 0)
        return false;
    const TEntry& e = entries_[held - 1];
    found.lines = lines_.data() + e.firstLine;
    found.lineCount = e.lineCount;
    // The start of the whole array, since each line's firstEvent counts from there. Recording or
    // dropping layouts can invalidate these pointers.
    found.events = events_.data();
    return true;
}

void TPDFTextLayouts::Begin(const TDTFormat* format, int x, int y, size_t length) {
    DropPending();
    format_ = format;
    originX_ = x;
    originY_ = y;
    movable_ = MovableOrigin(x, y) && length <= MaxTextBytes;
    if (!movable_)
        return;
    // Every line takes a cell or ends the text, and makes at most its cells, a hyphen, a SelectFont and
    // an EndRun.
    eventLimit_ = 4 * length + 4;
    lineLimit_ = length + 1;
    // Room for the worst case is made beforehand: 10 bytes reserve 44 events and 11 lines. When a
    // limit could be passed, all held layouts go at once; single entries are never removed, which
    // would break probe chains.
    if (entries_.size() >= MaxLayouts || events_.size() + eventLimit_ > MaxEvents ||
        lines_.size() + lineLimit_ > MaxLines)
        DropHeld();
    linesAt_ = lines_.size();
    eventsAt_ = events_.size();
    lineStart_ = static_cast<uint32_t>(eventsAt_);
}

void TPDFTextLayouts::EndLine(const TDTLine& line, int y) {
    if (!movable_)
        return;
    // One line that does not fit these conditions abandons the whole recording, and movable_ then
    // makes later lines and the Commit ineffective.
    if (!Near(y, originY_) || line.x != originX_ || line.y != y || lines_.size() - linesAt_ >= lineLimit_) {
        DropPending();
        return;
    }
    TLine held;
    held.line = line;
    // The events added since the previous EndLine belong to this line.
    held.firstEvent = lineStart_;
    held.eventCount = static_cast<uint32_t>(events_.size()) - lineStart_;
    lineStart_ = static_cast<uint32_t>(events_.size());
    lines_.push_back(held);
}

void TPDFTextLayouts::Commit(int width, const char* text, size_t length) {
    const TDTFormat* format = format_;
    if (!movable_ || length > MaxTextBytes || lines_.size() == linesAt_) {
        DropPending();
        return;
    }
    // One Commit per Begin, together with the check in Begin, keeps the entries within MaxLayouts.
    movable_ = false; // committed once
    if (table_.empty())
        table_.assign(TableSize, 0);
    const uint64_t hash = Hash(format, width, text, length);
    const size_t slot = Slot(hash, format, width, text, length);
    if (table_[slot] != 0) { // held already
        lines_.resize(linesAt_);
        events_.resize(eventsAt_);
        return;
    }
    TEntry e;
    e.format = format;
    e.width = width;
    e.textAt = static_cast<uint32_t>(texts_.size());
    e.textLength = static_cast<uint32_t>(length);
    e.firstLine = static_cast<uint32_t>(linesAt_);
    e.lineCount = static_cast<uint32_t>(lines_.size() - linesAt_);
    e.hash = hash;
    texts_.insert(texts_.end(), text, text + length);
    entries_.push_back(e);
    // Stored after the push, so the first entry is written as 1.
    table_[slot] = static_cast<uint32_t>(entries_.size());
    linesAt_ = lines_.size();
    eventsAt_ = events_.size();
}

void TPDFTextLayouts::DropPending() {
    movable_ = false;
    lines_.resize(linesAt_);
    events_.resize(eventsAt_);
}

void TPDFTextLayouts::DropHeld() {
    entries_.clear();
    // Zeroed rather than released: Slot needs the table at its full size.
    std::fill(table_.begin(), table_.end(), 0u);
    texts_.clear();
    lines_.clear();
    events_.clear();
    linesAt_ = 0;
    eventsAt_ = 0;
}

void TPDFTextLayouts::Clear() {
    movable_ = false;
    DropHeld();
}
