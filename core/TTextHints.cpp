/*
 * Keeps a list of positioned characters in one heap block whose entry layout is the narrowest that
 * can hold them, and widens it when a pushed entry does not fit. Push tries the fast PushOnRun
 * first; otherwise it checks the entry against the current form, has Encode build a new block if
 * needed, and writes with Store. Reading goes through Decode, which in the two-byte form needs the
 * preceding entry, so Iterator carries it along. A new block is complete before Replace drops the
 * old one, so a failed allocation leaves the entries as they were.
 */
#include "core/TTextHints.h"

#include <cstring>
#include <new>

// The block: its header, then the entries. The two single-byte forms keep two arrays laid out for the
// block's room (its capacity, or its count once in a page's memory): the x steps, then the characters
// with a terminator; the wider forms keep whole entries one after another. An owned block has two more
// int32 before the header: its capacity and the x of its last entry (so that a push in the two-byte form
// needs no walk); a block moved into a page's memory is read-only and has neither. Entries are read and
// written with memcpy, so they need no alignment; the header needs 4 bytes.

namespace {

// Takes 64 bits because callers pass differences of two int32 values, which can overflow 32.
bool InInt16(int64_t v) {
    return v >= INT16_MIN && v <= INT16_MAX;
}

template <class T> void Put(uint8_t* at, T v) {
    std::memcpy(at, &v, sizeof v);
}
template <class T> T Get(const uint8_t* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

} // namespace

// block_ is already null from its member initializer, so the Release inside Assign finds nothing
// to free.
TTextHints::TTextHints(const TTextHints& other) {
    Assign(other);
}

TTextHints& TTextHints::operator=(const TTextHints& other) {
    Assign(other);
    return *this;
}

TTextHints::~TTextHints() {
    Release();
}

// For n = 5, kRun takes 12 bytes: 5 advances padded to 6, 5 characters and the terminator. kLine
// takes 10 + 5 + 1 = 16, kPlane 30 and kWide 60.
size_t TTextHints::BodyBytes(Form form, int32_t n) {
    const size_t count = static_cast<size_t>(n);
    switch (form) {
    case kRun:
        return CharsOffset(true, count) + count + 1;
    case kLine:
        return CharsOffset(false, count) + count + 1;
    case kPlane:
        return 6 * count;
    case kWide:
        break;
    }
    return 12 * count;
}

const char* TTextHints::SingleByteText() const {
    if (Count() == 0)
        return nullptr;
    const uint8_t* body = block_ + sizeof(Header);
    // The characters' position depends on the room the block was laid out for, not on the count:
    // with room for 42 entries they start at byte 42 even if only 10 are in use.
    const size_t room = static_cast<size_t>(Room());
    switch (CurrentForm()) {
    case kRun:
        return reinterpret_cast<const char*>(body + CharsOffset(true, room));
    case kLine:
        return reinterpret_cast<const char*>(body + CharsOffset(false, room));
    case kPlane:
    case kWide:
        break;
    }
    return nullptr;
}

// Tests all the entries against the three narrow forms in one pass, then the new one as entry
// number count. The forms are not nested: a run stepping 200 at a time passes x offset 40000 and
// is still kRun, but one backward step then rules out kRun, and the offset rules out kLine and
// kPlane, leaving kWide.
TTextHints::Form TTextHints::Narrowest(const TTextHints& source, int32_t count, int32_t x, int32_t y,
                                       int32_t ch) {
    bool run = true, line = true, plane = true;
    int64_t x0 = x, y0 = y, previous = x;
    auto take = [&](int32_t i, const TTextHint& e) {
        // The first entry sets the origin. With count 0 that is the new entry itself, so only its
        // ch decides: 65 gives kRun, 300 kPlane, 70000 or a negative value kWide.
        if (i == 0) {
            x0 = e.x;
            y0 = e.y;
            previous = e.x;
        }
        const int64_t dx = int64_t{e.x} - x0, dy = int64_t{e.y} - y0, advance = int64_t{e.x} - previous;
        run = run && dy == 0 && advance >= 0 && advance <= UINT8_MAX && e.ch >= 0 && e.ch <= UINT8_MAX;
        line = line && InInt16(dx) && dy == 0 && e.ch >= 0 && e.ch <= UINT8_MAX;
        plane = plane && InInt16(dx) && InInt16(dy) && e.ch >= 0 && e.ch <= UINT16_MAX;
        previous = e.x;
    };
    int32_t i = 0;
    for (Iterator it(&source, 0); i < count; ++it, ++i)
        take(i, *it);
    take(count, TTextHint{x, y, ch});
    return run ? kRun : line ? kLine : plane ? kPlane : kWide;
}

// Only kRun uses previous, and not for entry 0, whose x is the header's x0. The other forms can
// decode an entry on its own.
TTextHint TTextHints::Decode(int32_t i, const TTextHint& previous) const {
    const Header* h = Head();
    const uint8_t* body = block_ + sizeof(Header);
    const size_t k = static_cast<size_t>(i), room = static_cast<size_t>(Room());
    switch (CurrentForm()) {
    case kRun:
        return TTextHint{i == 0 ? h->x0 : previous.x + Get<uint8_t>(body + k), h->y0,
                         Get<uint8_t>(body + CharsOffset(true, room) + k)};
    case kLine:
        return TTextHint{h->x0 + Get<int16_t>(body + 2 * k), h->y0,
                         Get<uint8_t>(body + CharsOffset(false, room) + k)};
    case kPlane:
        return TTextHint{h->x0 + Get<int16_t>(body + 6 * k), h->y0 + Get<int16_t>(body + 6 * k + 2),
                         Get<uint16_t>(body + 6 * k + 4)};
    case kWide:
        break;
    }
    return TTextHint{Get<int32_t>(body + 12 * k), Get<int32_t>(body + 12 * k + 4),
                     Get<int32_t>(body + 12 * k + 8)};
}

// The index is not checked: it must be from 0 to Count() - 1. A kRun x is a sum of advances, so
// the walk starts at entry 0; for in-order reading use Iterator.
TTextHint TTextHints::operator[](int32_t i) const {
    if (CurrentForm() != kRun)
        return Decode(i, TTextHint{});
    TTextHint e = Decode(0, TTextHint{});
    for (int32_t k = 1; k <= i; ++k)
        e = Decode(k, e);
    return e;
}

// An iterator at Count() decodes nothing, which makes end() valid even when there is no block.
// Starting in the middle of a kRun list costs one walk through operator[].
TTextHints::Iterator::Iterator(const TTextHints* hints, int32_t i) : hints_(hints), i_(i) {
    if (i_ < hints_->Count())
        hint_ = i_ == 0 ? hints_->Decode(0, TTextHint{}) : (*hints_)[i_];
}

TTextHints::Iterator& TTextHints::Iterator::operator++() {
    // hint_ still holds the preceding entry here, which is what Decode needs to add the next
    // advance.
    if (++i_ < hints_->Count())
        hint_ = hints_->Decode(i_, hint_);
    return *this;
}

// Does not touch the count or LastX; the caller updates both. Room must already be readable from
// the block, since it places the characters.
void TTextHints::Store(int32_t i, int32_t x, int32_t y, int32_t ch, int32_t previousX) {
    const Header* h = Head();
    uint8_t* body = block_ + sizeof(Header);
    const size_t k = static_cast<size_t>(i), room = static_cast<size_t>(Room());
    // The values fit: the form was chosen for them.
    switch (CurrentForm()) {
    case kRun:
        Put(body + k, static_cast<uint8_t>(i == 0 ? 0 : int64_t{x} - previousX));
        Put(body + CharsOffset(true, room) + k, static_cast<uint8_t>(ch));
        Put(body + CharsOffset(true, room) + k + 1, uint8_t{0});
        break;
    case kLine:
        Put(body + 2 * k, static_cast<int16_t>(int64_t{x} - h->x0));
        Put(body + CharsOffset(false, room) + k, static_cast<uint8_t>(ch));
        Put(body + CharsOffset(false, room) + k + 1, uint8_t{0});
        break;
    case kPlane:
        Put(body + 6 * k, static_cast<int16_t>(int64_t{x} - h->x0));
        Put(body + 6 * k + 2, static_cast<int16_t>(int64_t{y} - h->y0));
        Put(body + 6 * k + 4, static_cast<uint16_t>(ch));
        break;
    case kWide:
        Put(body + 12 * k, x);
        Put(body + 12 * k + 4, y);
        Put(body + 12 * k + 8, ch);
        break;
    }
}

uint8_t* TTextHints::Encode(const TTextHints& source, int32_t count, Form form, int32_t capacity, int32_t x0,
                            int32_t y0) {
    // The count shares a 32-bit word with the form and the borrowed flag, so a capacity above 28
    // bits could let it spill into them.
    if (capacity < 0 || static_cast<uint32_t>(capacity) > kCountMask)
        throw std::bad_alloc();
    uint8_t* raw = new uint8_t[kOwnedPrefix + sizeof(Header) + BodyBytes(form, capacity)];
    // A temporary list wraps the raw block so that Store can write to it. The allocation above is
    // the only step that may throw, so nothing leaks in between.
    TTextHints target;
    target.block_ = raw + kOwnedPrefix;
    Header* h = target.Head();
    h->bits = static_cast<uint32_t>(form) << kCountBits;
    h->x0 = count > 0 ? source.Head()->x0 : x0;
    h->y0 = count > 0 ? source.Head()->y0 : y0;
    // Must be set before the first Store, which finds the character array through the capacity.
    target.OwnedCapacity() = capacity;
    if (form == kRun || form == kLine)
        Put(target.block_ + sizeof(Header) + CharsOffset(form == kRun, static_cast<size_t>(capacity)),
            uint8_t{0});
    int32_t previousX = h->x0;
    if (count > 0 && form == source.CurrentForm()) {
        // The same form (a list grown, trimmed or copied): its arrays are copied whole, so that growing by
        // kStep costs no decoding.
        CopyBody(form, source.block_ + sizeof(Header), static_cast<size_t>(source.Room()),
                 target.block_ + sizeof(Header), static_cast<size_t>(capacity), static_cast<size_t>(count));
        // A borrowed block has no last x in front of it, so it is recomputed by reading the last
        // entry.
        previousX = source.Owned() ? source.LastX() : source[count - 1].x;
    } else {
        int32_t i = 0;
        for (Iterator it(&source, 0); i < count; ++it, ++i) {
            const TTextHint e = *it;
            target.Store(i, e.x, e.y, e.ch, previousX);
            previousX = e.x;
        }
    }
    target.LastX() = previousX;
    h->bits |= static_cast<uint32_t>(count);
    uint8_t* block = target.block_;
    // Detached so that the temporary's destructor does not free the block being returned.
    target.block_ = nullptr;
    return block;
}

void TTextHints::CopyBody(Form form, const uint8_t* from, size_t fromRoom, uint8_t* to, size_t toRoom,
                          size_t n) {
    if (form == kRun || form == kLine) {
        const bool run = form == kRun;
        // The x steps stay at the start while the characters move with the room: growing a kRun
        // list from 10 to 42 entries shifts them from offset 10 to 42. The n + 1 bytes take the
        // terminator along. The two bodies must not overlap.
        std::memcpy(to, from, run ? n : 2 * n);
        std::memcpy(to + CharsOffset(run, toRoom), from + CharsOffset(run, fromRoom), n + 1);
    } else {
        std::memcpy(to, from, (form == kPlane ? 6 : 12) * n);
    }
}

void TTextHints::FreeBlock(uint8_t* header) noexcept {
    // The allocation began kOwnedPrefix bytes before the header, and delete[] needs that address.
    delete[](header - kOwnedPrefix);
}

void TTextHints::Release() noexcept {
    // Owned reads the flag in the header, so a borrowed block's memory must still be readable when
    // the hints are released or destroyed.
    if (block_ && Owned())
        FreeBlock(block_);
    block_ = nullptr;
}

void TTextHints::Replace(uint8_t* header) noexcept {
    Release();
    block_ = header;
}

void TTextHints::Reserve(int32_t n) {
    if (n <= 0) {
        Release();
        return;
    }
    // The origin 0, 0 is a placeholder that Push overwrites with the first entry's position.
    Replace(Encode(TTextHints(), 0, kRun, n, 0, 0));
}

// Leaves the list untouched when it returns false, so Push can go on with the general path. An
// empty list is refused because its origin is not set yet.
bool TTextHints::PushOnRun(int32_t x, int32_t y, int32_t ch) {
    Header* h = Head();
    const uint32_t count = h->bits & kCountMask;
    if ((h->bits & kBorrowed) || CurrentForm() != kRun || count == 0 ||
        count >= static_cast<uint32_t>(OwnedCapacity()) || y != h->y0 || ch < 0 || ch > UINT8_MAX)
        return false;
    const int64_t advance = int64_t{x} - LastX();
    if (advance < 0 || advance > UINT8_MAX)
        return false;
    // What Store does in this form.
    uint8_t* body = block_ + sizeof(Header);
    uint8_t* chars = body + CharsOffset(true, static_cast<size_t>(OwnedCapacity()));
    body[count] = static_cast<uint8_t>(advance);
    chars[count] = static_cast<uint8_t>(ch);
    chars[count + 1] = 0;
    LastX() = x;
    // The count occupies the low bits, and it was below the capacity, so the increment cannot
    // carry into the form.
    ++h->bits;
    return true;
}

void TTextHints::Push(int32_t x, int32_t y, int32_t ch) {
    // Most pushes extend a line of single-byte characters (the text layout's every glyph).
    if (block_ && PushOnRun(x, y, ch))
        return;
    const int32_t count = Count();
    const int32_t capacity = Capacity();
    if (block_ && Owned() && count == 0) {
        // An empty list takes its origin from the first entry and starts again in the two-byte form,
        // whose layout needs the least room of all; an entry it cannot hold re-encodes below.
        Header* h = Head();
        h->x0 = x;
        h->y0 = y;
        h->bits = static_cast<uint32_t>(kRun) << kCountBits;
        LastX() = x;
    }
    bool fits = false;
    if (block_) {
        const Header* h = Head();
        const int64_t dx = int64_t{x} - h->x0, dy = int64_t{y} - h->y0;
        switch (CurrentForm()) {
        case kRun:
            // A borrowed run never fits, as it has no LastX to measure from. It goes through
            // Narrowest instead, which may well choose kRun again.
            fits = Owned() && dy == 0 && int64_t{x} - LastX() >= 0 && int64_t{x} - LastX() <= UINT8_MAX &&
                   ch >= 0 && ch <= UINT8_MAX;
            break;
        case kLine:
            fits = InInt16(dx) && dy == 0 && ch >= 0 && ch <= UINT8_MAX;
            break;
        case kPlane:
            fits = InInt16(dx) && InInt16(dy) && ch >= 0 && ch <= UINT16_MAX;
            break;
        case kWide:
            fits = true;
            break;
        }
    }
    // A borrowed block reports its count as its capacity, so a push onto it also gains kStep spare
    // entries: 10 become room for 42. A mere change of form keeps the capacity, and with it any
    // room reserved earlier.
    if (!block_ || !fits || count == capacity || !Owned()) {
        Form form = block_ ? CurrentForm() : kRun;
        if (!fits)
            form = Narrowest(*this, count, x, y, ch);
        int32_t bigger = capacity;
        if (count == capacity) {
            if (capacity > INT32_MAX - kStep)
                throw std::bad_alloc();
            bigger = capacity + kStep;
        }
        Replace(Encode(*this, count, form, bigger, x, y));
    }
    // Encode has set LastX in a new block, so this holds the preceding x on both paths.
    Store(count, x, y, ch, LastX());
    LastX() = x;
    ++Head()->bits;
}

void TTextHints::Assign(const TTextHints& other) {
    if (this == &other)
        return;
    const int32_t count = other.Count();
    if (count == 0) {
        Release();
        return;
    }
    // Keeping the source's form lets Encode copy the arrays whole. The result is owned even if the
    // source is borrowed.
    Replace(Encode(other, count, other.CurrentForm(), count, 0, 0));
}

void TTextHints::Clear() {
    Release();
}

void TTextHints::Trim() {
    const int32_t count = Count();
    if (count == 0) {
        Release();
        return;
    }
    if (count < Capacity())
        Replace(Encode(*this, count, CurrentForm(), count, 0, 0));
}

// Counts the layout for exactly count entries without the owned prefix: 5 entries in kRun need 12
// bytes of header and 12 of body, so 24.
size_t TTextHints::StorageBytes() const {
    const int32_t count = Count();
    return count == 0 ? 0 : sizeof(Header) + BodyBytes(CurrentForm(), count);
}

void TTextHints::MoveStorageTo(void* memory) {
    const int32_t count = Count();
    if (count == 0) {
        Release();
        return;
    }
    // Laid out again for a room of count entries.
    TTextHints target;
    target.block_ = static_cast<uint8_t*>(memory);
    Header* h = target.Head();
    *h = *Head();
    // From here on the capacity reads as the count, which matches the layout for n entries made
    // below.
    h->bits |= kBorrowed;
    // The entries stay in their form.
    const size_t n = static_cast<size_t>(count);
    CopyBody(CurrentForm(), block_ + sizeof(Header), static_cast<size_t>(Room()),
             target.block_ + sizeof(Header), n, n);
    // Only now may the old block go, since the header and body were copied from it.
    Release();
    block_ = target.block_;
    target.block_ = nullptr; // borrowed: its release would free nothing, but it is ours now
}
