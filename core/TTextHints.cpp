#include "core/TTextHints.h"

#include <cstring>
#include <new>

// The block: this header, then capacity entries of the form's width. Entries are read and written with
// memcpy, so they need no alignment; the header needs 4 bytes.
struct TTextHints::Header {
    int32_t count;
    uint32_t bits; // capacity (low kCapacityBits), form, borrowed flag (top bit)
    int32_t x0;    // the first entry's x and y: the narrow forms store offsets from them
    int32_t y0;
};

enum TTextHints::Form : uint8_t {
    kLine = 0,  // int16 dx, uint8 ch; every y is y0
    kPlane = 1, // int16 dx, int16 dy, uint16 ch
    kWide = 2,  // int32 x, y, ch
};

namespace {

constexpr int kCapacityBits = 28;
constexpr uint32_t kCapacityMask = (1u << kCapacityBits) - 1;
constexpr uint32_t kBorrowed = 1u << 31;
constexpr size_t kEntryBytes[] = {3, 6, 12};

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

const TTextHints::Header* TTextHints::Head() const {
    return reinterpret_cast<const Header*>(block_);
}
TTextHints::Header* TTextHints::Head() {
    return reinterpret_cast<Header*>(block_);
}

int32_t TTextHints::Count() const {
    return block_ ? Head()->count : 0;
}

int32_t TTextHints::Capacity() const {
    return block_ ? static_cast<int32_t>(Head()->bits & kCapacityMask) : 0;
}

size_t TTextHints::BlockBytes(Form form, int32_t capacity) {
    return sizeof(Header) + kEntryBytes[form] * static_cast<size_t>(capacity);
}

TTextHints::Form TTextHints::FormFor(int64_t dx, int64_t dy, int64_t ch) {
    if (InInt16(dx) && dy == 0 && ch >= 0 && ch <= UINT8_MAX)
        return kLine;
    if (InInt16(dx) && InInt16(dy) && ch >= 0 && ch <= UINT16_MAX)
        return kPlane;
    return kWide;
}

bool TTextHints::Fits(Form form, const Header* h, int64_t x, int64_t y, int64_t ch) {
    return FormFor(x - h->x0, y - h->y0, ch) <= form;
}

TTextHint TTextHints::operator[](int32_t i) const {
    const Header* h = Head();
    const Form form = static_cast<Form>((h->bits >> kCapacityBits) & 3);
    const uint8_t* e = block_ + sizeof(Header) + kEntryBytes[form] * static_cast<size_t>(i);
    switch (form) {
    case kLine:
        return TTextHint{h->x0 + Get<int16_t>(e), h->y0, Get<uint8_t>(e + 2)};
    case kPlane:
        return TTextHint{h->x0 + Get<int16_t>(e), h->y0 + Get<int16_t>(e + 2), Get<uint16_t>(e + 4)};
    case kWide:
        break;
    }
    return TTextHint{Get<int32_t>(e), Get<int32_t>(e + 4), Get<int32_t>(e + 8)};
}

void TTextHints::Store(int32_t i, int32_t x, int32_t y, int32_t ch) {
    Header* h = Head();
    const Form form = static_cast<Form>((h->bits >> kCapacityBits) & 3);
    uint8_t* e = block_ + sizeof(Header) + kEntryBytes[form] * static_cast<size_t>(i);
    // The offsets fit: Push chose the form for them.
    switch (form) {
    case kLine:
        Put(e, static_cast<int16_t>(int64_t{x} - h->x0));
        Put(e + 2, static_cast<uint8_t>(ch));
        return;
    case kPlane:
        Put(e, static_cast<int16_t>(int64_t{x} - h->x0));
        Put(e + 2, static_cast<int16_t>(int64_t{y} - h->y0));
        Put(e + 4, static_cast<uint16_t>(ch));
        return;
    case kWide:
        break;
    }
    Put(e, x);
    Put(e + 4, y);
    Put(e + 8, ch);
}

uint8_t* TTextHints::Encode(const TTextHints& source, int32_t count, Form form, int32_t capacity) {
    if (capacity < 0 || static_cast<uint32_t>(capacity) > kCapacityMask)
        throw std::bad_alloc();
    TTextHints target;
    target.block_ = new uint8_t[BlockBytes(form, capacity)];
    Header* h = target.Head();
    h->count = 0;
    h->bits = static_cast<uint32_t>(capacity) | (static_cast<uint32_t>(form) << kCapacityBits);
    const Header* from = source.Head();
    h->x0 = from ? from->x0 : 0;
    h->y0 = from ? from->y0 : 0;
    for (int32_t i = 0; i < count; ++i) {
        const TTextHint e = source[i];
        target.Store(i, e.x, e.y, e.ch);
    }
    h->count = count;
    uint8_t* block = target.block_;
    target.block_ = nullptr;
    return block;
}

void TTextHints::Release() noexcept {
    if (block_ && !(Head()->bits & kBorrowed))
        delete[] block_;
    block_ = nullptr;
}

void TTextHints::Replace(uint8_t* block) noexcept {
    Release();
    block_ = block;
}

void TTextHints::Reserve(int32_t n) {
    if (n <= 0) {
        Release();
        return;
    }
    Replace(Encode(TTextHints(), 0, kLine, n));
}

void TTextHints::Push(int32_t x, int32_t y, int32_t ch) {
    const int32_t count = Count();
    const int32_t capacity = Capacity();
    Header* h = Head();
    if (count == 0 && h && !(h->bits & kBorrowed)) {
        // An empty list takes its origin and its narrowest form from the first entry.
        h->x0 = x;
        h->y0 = y;
        h->bits = (h->bits & kCapacityMask) | (static_cast<uint32_t>(FormFor(0, 0, ch)) << kCapacityBits);
    }
    Form form = h ? static_cast<Form>((h->bits >> kCapacityBits) & 3) : FormFor(0, 0, ch);
    const bool fits = h && Fits(form, h, x, y, ch);
    if (!h || !fits || count == capacity || (h->bits & kBorrowed)) {
        if (h && !fits)
            form = FormFor(int64_t{x} - h->x0, int64_t{y} - h->y0, ch); // wider than form: forms nest
        int32_t bigger = capacity;
        if (count == capacity) {
            if (capacity > INT32_MAX - kStep)
                throw std::bad_alloc();
            bigger = capacity + kStep;
        }
        uint8_t* block = Encode(*this, count, form, bigger);
        if (!h) {
            reinterpret_cast<Header*>(block)->x0 = x;
            reinterpret_cast<Header*>(block)->y0 = y;
        }
        Replace(block);
    }
    Store(count, x, y, ch);
    ++Head()->count;
}

void TTextHints::Assign(const TTextHints& other) {
    if (this == &other)
        return;
    const int32_t count = other.Count();
    if (count == 0) {
        Release();
        return;
    }
    const Form form = static_cast<Form>((other.Head()->bits >> kCapacityBits) & 3);
    Replace(Encode(other, count, form, count));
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
        Replace(Encode(*this, count, static_cast<Form>((Head()->bits >> kCapacityBits) & 3), count));
}

size_t TTextHints::StorageBytes() const {
    const int32_t count = Count();
    return count == 0 ? 0 : BlockBytes(static_cast<Form>((Head()->bits >> kCapacityBits) & 3), count);
}

void TTextHints::MoveStorageTo(void* memory) {
    const int32_t count = Count();
    if (count == 0) {
        Release();
        return;
    }
    const Header* h = Head();
    const Form form = static_cast<Form>((h->bits >> kCapacityBits) & 3);
    auto* to = static_cast<uint8_t*>(memory);
    Header copy = *h;
    copy.bits = static_cast<uint32_t>(count) | (static_cast<uint32_t>(form) << kCapacityBits) | kBorrowed;
    std::memcpy(to, &copy, sizeof copy);
    std::memcpy(to + sizeof(Header), block_ + sizeof(Header), kEntryBytes[form] * static_cast<size_t>(count));
    Release();
    block_ = to;
}
