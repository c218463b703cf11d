/*
 * Implements typed values, the handles that own or refer to them, and the stack of handles. A
 * TValue holds at most one heap payload; setters replace it, and typed access checks its kind
 * before casting. A TValueHandle adds a mode that decides whether Reset deletes the value.
 * TValueStack owns the handles and tracks a reported capacity apart from the real array length.
 * Replacements are generally allocated before the old content is dropped, so a failed allocation
 * leaves the object as it was.
 */
#include "qdl/TValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <ostream>
#include <utility>

#include "core/TSimpleStream.h"
#include "core/ThrowMessage.h"
#include "core/indentstream.h"
#include "qdl/TExQdl.h"

// ---- numbers ------------------------------------------------------------------------------------------

int32_t NumericToInt32(double x) {
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(x))
        return 0;
    // The bound is one past INT32_MAX because the fraction is cut off: 2147483647.5 is still
    // convertible and gives 2147483647.
    if (x >= 2147483648.0)
        return INT32_MAX;
    // Likewise -2147483648.5 passes this test and truncates to INT32_MIN.
    if (x <= -2147483649.0)
        return INT32_MIN;
    return static_cast<int32_t>(x); // in range: truncates toward zero
}

TStr FormatNumber(double x) {
    // Magnitudes a single-precision float cannot hold as a normal number print as 0: the infinities
    // too. NaN fails both comparisons and goes on: it counts 10 decimals and prints as the C library
    // prints it ("nan", "-nan"), as stored reports have always shown it.
    const double a = std::fabs(x);
    if (x != 0 && (a > 3.4028234663852886e38 || a < 1.1754943508222875e-38))
        x = 0;
    int decimals = 0;
    double t = x;
    double whole;
    // Counts the decimals needed by shifting the point until no fraction is left: 2.5 becomes 25
    // after one step, so one decimal; 1/3 stops at the limit of 10. Only the count is taken from
    // t; the digits come from x, so rounding in the multiplications does not reach the text.
    while (decimals < 10 && std::modf(t, &whole) != 0) {
        t *= 10;
        ++decimals;
    }
    // At most 39 integer digits (below 3.5e38), a sign, a point and 10 decimals.
    char buf[96];
    // to_chars writes no terminator, so the last byte of buf is held back for it. Should the
    // conversion fail, the text is empty.
    auto res = std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::fixed, decimals);
    size_t len = res.ec == std::errc() ? static_cast<size_t>(res.ptr - buf) : 0;
    buf[len] = 0;
    // Zeros are dropped only behind a decimal point, so 100 keeps its zeros. The loop may remove
    // the point too, but nothing before it: "0.0000000000", from 1e-11, ends as "0".
    if (const char* dot = std::strchr(buf, '.')) {
        const size_t dotPos = static_cast<size_t>(dot - buf);
        while (len > dotPos && (buf[len - 1] == '0' || buf[len - 1] == '.'))
            --len;
        buf[len] = 0;
    }
    // Reached by -0.0 and by small negatives such as -1e-11, whose decimals were all stripped
    // above.
    if (std::strcmp(buf, "-0") == 0)
        return TStr("0");
    return TStr(buf);
}

void FormatNumber(std::ostream& os, double x) {
    os << FormatNumber(x).c_str();
}

// ---- payloads -----------------------------------------------------------------------------------------

template <class T, BasicType Kind> int TValueType<T, Kind>::Save(TSimpleOStream& out) const {
    if constexpr (Kind == BasicType::Numeric)
        return WriteDouble(out, value) ? 0 : -1;
    else
        return value.Save(out) == 0 && out.Ok() ? 0 : -1;
}

// On failure the value may be partly overwritten; TValue::Load then discards the whole payload.
template <class T, BasicType Kind> int TValueType<T, Kind>::Load(TSimpleIStream& in) {
    if constexpr (Kind == BasicType::Numeric)
        return ReadDouble(in, value) ? 0 : -1;
    else
        return value.Load(in) == 0 && in.Ok() ? 0 : -1;
}

// The kind test must come before the cast, which is unchecked. Strings are compared by their text;
// Numerics follow double comparison, so NaN differs from itself and -0.0 equals 0.0.
template <class T, BasicType Kind> bool TValueType<T, Kind>::Equals(const TValueBase& other) const {
    if (other.ValueKind() != Kind)
        return false;
    const T& o = static_cast<const TValueType&>(other).value;
    if constexpr (Kind == BasicType::String)
        return value.Compare(o.c_str()) == 0;
    else
        return value == o;
}

template <class T, BasicType Kind> void TValueType<T, Kind>::Print(std::ostream& os) const {
    if constexpr (Kind == BasicType::Numeric)
        FormatNumber(os, value);
    else if constexpr (Kind == BasicType::String)
        os << value.c_str();
    else
        os << value;
}

// The member bodies above are visible only here and the header declares these instantiations
// extern. A new payload kind needs a line here, one in the header and a case in NewPayload.
template class TValueType<TStr, BasicType::String>;
template class TValueType<double, BasicType::Numeric>;
template class TValueType<TVector, BasicType::Point>;
template class TValueType<TRect, BasicType::Rect>;
template class TValueType<TFlag, BasicType::Flag>;
template class TValueType<TId, BasicType::IndexId>;

namespace {

// Null is a normal result: it stands for a kind without payload. TValue::Load passes whatever
// number the stream held, so unknown kinds end here as well.
TValueBase* NewPayload(BasicType kind) {
    switch (kind) {
    case BasicType::String:
        return new TValueString();
    case BasicType::Numeric:
        return new TValueNumeric();
    case BasicType::Point:
        return new TValuePoint();
    case BasicType::Rect:
        return new TValueRect();
    case BasicType::Flag:
        return new TValueFlag();
    case BasicType::IndexId:
        return new TValueId();
    default:
        return nullptr;
    }
}

[[noreturn]] void ThrowCast(BasicType expected, BasicType found) {
    ThrowMessage<TExCastError>("expected ", BasicTypeName(expected), " but got a ", BasicTypeName(found));
}

// The cast is unchecked: callers have either just created the payload with that kind or passed
// CheckType.
template <class P> P& PayloadAs(TValueBase* p) {
    return static_cast<P&>(*p);
}

} // namespace

// ---- TValue -------------------------------------------------------------------------------------------

TValue::TValue(const TVector& p) : payload_(new TValuePoint(p)) {}
TValue::TValue(const TRect& r) : payload_(new TValueRect(r)) {}
TValue::TValue(TFlag f) : payload_(new TValueFlag(f)) {}
TValue::TValue(TId id) : payload_(new TValueId(id)) {}
TValue::TValue(int n) : payload_(new TValueNumeric(static_cast<double>(n))) {}
TValue::TValue(double x) : payload_(new TValueNumeric(x)) {}
TValue::TValue(const char* text) {
    SetString(text);
}
TValue::TValue(const TStr& text) {
    SetString(text);
}

TValue TValue::FromCoordinate(int32_t c) {
    return TValue(static_cast<double>(PlainCoord(c)));
}

TValue::TValue(const TValue& other) : payload_(other.payload_ ? other.payload_->Clone() : nullptr) {}

// The source gives up its payload and becomes an empty value of kind NoType, so its destructor has
// nothing to delete.
TValue::TValue(TValue&& other) noexcept : payload_(other.payload_) {
    other.payload_ = nullptr;
}

TValue& TValue::operator=(const TValue& other) {
    Assign(other);
    return *this;
}

TValue& TValue::operator=(TValue&& other) noexcept {
    // Without this test a self-move would delete the payload and then keep the dangling pointer.
    if (&other != this) {
        delete payload_;
        payload_ = other.payload_;
        other.payload_ = nullptr;
    }
    return *this;
}

// The new payload is made before the old one is deleted, so a failed allocation keeps the old
// value. The payload is replaced even when the kind stays the same, which ends references obtained
// earlier from the typed accessors.
void TValue::SetType(BasicType kind) {
    TValueBase* p = NewPayload(kind);
    delete payload_;
    payload_ = p;
}

void TValue::Clear() {
    delete payload_;
    payload_ = nullptr;
}

void TValue::SetPoint(const TVector& p) {
    SetType(BasicType::Point);
    PayloadAs<TValuePoint>(payload_).value = p;
}

void TValue::SetRect(const TRect& r) {
    SetType(BasicType::Rect);
    PayloadAs<TValueRect>(payload_).value = r;
}

void TValue::SetFlag(TFlag f) {
    SetType(BasicType::Flag);
    PayloadAs<TValueFlag>(payload_).value = f;
}

void TValue::SetId(TId id) {
    SetType(BasicType::IndexId);
    PayloadAs<TValueId>(payload_).value = id;
}

void TValue::SetNumeric(double x) {
    SetType(BasicType::Numeric);
    PayloadAs<TValueNumeric>(payload_).value = x;
}

// The text is copied before the old payload goes, so it may point into this value's own string.
void TValue::SetString(const char* text) {
    auto* p = new TValueString();
    p->value = text; // a null text stays the null string
    delete payload_;
    payload_ = p;
}

void TValue::SetString(const TStr& text) {
    auto* p = new TValueString();
    p->value = text;
    delete payload_;
    payload_ = p;
}

void TValue::SetString(TStr&& text) {
    auto* p = new TValueString();
    // Moving out before the delete also allows text to be this value's own string.
    p->value = std::move(text);
    delete payload_;
    payload_ = p;
}

void TValue::CheckType(BasicType kind) const {
    if (Kind() != kind)
        ThrowCast(kind, Kind());
}

// The reference points into the payload and lasts only until that is replaced or cleared, for
// example by a setter, Assign or Load. This holds for the other reference accessors too.
double& TValue::AsNumeric() {
    CheckType(BasicType::Numeric);
    return PayloadAs<TValueNumeric>(payload_).value;
}
double TValue::AsNumeric() const {
    CheckType(BasicType::Numeric);
    return PayloadAs<TValueNumeric>(payload_).value;
}
TStr& TValue::AsString() {
    CheckType(BasicType::String);
    return PayloadAs<TValueString>(payload_).value;
}
const TStr& TValue::AsString() const {
    CheckType(BasicType::String);
    return PayloadAs<TValueString>(payload_).value;
}
// The pointer belongs to the held string, so it must not be kept across a change of the value.
const char* TValue::AsText() const {
    return AsString().c_str();
}
TVector& TValue::AsPoint() {
    CheckType(BasicType::Point);
    return PayloadAs<TValuePoint>(payload_).value;
}
const TVector& TValue::AsPoint() const {
    CheckType(BasicType::Point);
    return PayloadAs<TValuePoint>(payload_).value;
}
TRect& TValue::AsRect() {
    CheckType(BasicType::Rect);
    return PayloadAs<TValueRect>(payload_).value;
}
const TRect& TValue::AsRect() const {
    CheckType(BasicType::Rect);
    return PayloadAs<TValueRect>(payload_).value;
}
TFlag& TValue::AsFlag() {
    CheckType(BasicType::Flag);
    return PayloadAs<TValueFlag>(payload_).value;
}
const TFlag& TValue::AsFlag() const {
    CheckType(BasicType::Flag);
    return PayloadAs<TValueFlag>(payload_).value;
}
TId& TValue::AsId() {
    CheckType(BasicType::IndexId);
    return PayloadAs<TValueId>(payload_).value;
}
const TId& TValue::AsId() const {
    CheckType(BasicType::IndexId);
    return PayloadAs<TValueId>(payload_).value;
}
int32_t TValue::AsInt() const {
    return NumericToInt32(AsNumeric());
}

void TValue::Assign(const TValue& other) {
    if (&other == this)
        return;
    // Cloning comes first: if it throws, this value still has its old payload.
    TValueBase* p = other.payload_ ? other.payload_->Clone() : nullptr;
    delete payload_;
    payload_ = p;
}

bool TValue::Equals(const TValue& other) const {
    // With at least one side empty, the result is true only when both are; past this point both
    // payloads exist.
    if (!payload_ || !other.payload_)
        return !payload_ && !other.payload_;
    return payload_->ValueKind() == other.payload_->ValueKind() && payload_->Equals(*other.payload_);
}

int TValue::Save(TSimpleOStream& out) const {
    if (!WriteInt32(out, static_cast<int32_t>(Kind())))
        return -1;
    return payload_ ? payload_->Save(out) : 0;
}

// The old content goes first, so a stream that ends before the kind leaves an empty value. A kind
// without payload class succeeds with no further bytes read.
int TValue::Load(TSimpleIStream& in) {
    Clear();
    int32_t kind;
    if (!ReadInt32(in, kind))
        return -1;
    SetType(static_cast<BasicType>(kind));
    // A half-read payload is dropped, so a failed load never leaves partial contents behind.
    if (payload_ && payload_->Load(in) != 0) {
        Clear();
        return -1;
    }
    return 0;
}

void TValue::Print(std::ostream& os) const {
    if (!payload_)
        os << "NULL";
    else
        payload_->Print(os);
}

std::ostream& operator<<(std::ostream& os, const TValue& v) {
    v.Print(os);
    return os;
}

// ---- TValueHandle -------------------------------------------------------------------------------------

TValueHandle::TValueHandle(const TValue& value) : value_(new TValue(value)), mode_(Owned) {}

// A null value with owned set gives a handle owning an empty value; without owned, the member
// defaults stay and the handle is undefined.
TValueHandle::TValueHandle(TValue* value, bool owned) {
    if (owned) {
        value_ = value ? new TValue(*value) : new TValue();
        mode_ = Owned;
    } else if (value) {
        value_ = value;
        mode_ = Referenced;
    }
}

TValueHandle::TValueHandle(const TValueHandle& other) {
    Assign(other);
}

TValueHandle& TValueHandle::operator=(const TValueHandle& other) {
    Assign(other);
    return *this;
}

// An owned value is kept together with its contents. A referenced value is not copied: the handle
// lets go of it and starts with an empty value.
void TValueHandle::MakeOwned() {
    if (mode_ == Owned && value_)
        return;
    auto* v = new TValue();
    Reset();
    value_ = v;
    mode_ = Owned;
}

void TValueHandle::SetOwnedCopy(const TValue& value) {
    TValue copy(value); // value may be the one this handle holds or refers to
    // The owned value is overwritten in place. A handle that was referring to a variable has been
    // detached by MakeOwned, so the variable keeps its contents.
    MakeOwned();
    *value_ = std::move(copy);
}

void TValueHandle::SetBorrowed(TValue* value) {
    if (value && value == value_) // already ours: dropping it first would leave a dangling reference
        return;
    Reset();
    if (value) {
        value_ = value;
        mode_ = Referenced;
    }
}

void TValueHandle::Adopt(TValue* value) {
    // Turns a reference to this value into ownership without copying. Going through Reset would
    // delete the value first if it were already owned.
    if (value && value == value_) {
        mode_ = Owned;
        return;
    }
    Reset();
    if (value) {
        value_ = value;
        mode_ = Owned;
    }
}

void TValueHandle::Assign(const TValueHandle& other) {
    // The second test covers two handles on the same value. If this one owned it, the Reset below
    // would delete the value that other still refers to.
    if (&other == this || (other.value_ && other.value_ == value_))
        return;
    // Only an owned value is duplicated. For a reference just the pointer is shared, so the copy
    // must not outlive the value's real owner either.
    if (other.mode_ == Owned) {
        auto* v = other.value_ ? new TValue(*other.value_) : new TValue();
        Reset();
        value_ = v;
        mode_ = Owned;
    } else {
        Reset();
        if (other.value_) {
            value_ = other.value_;
            mode_ = Referenced;
        }
    }
}

void TValueHandle::CheckType(BasicType kind) const {
    if (Kind() != kind)
        ThrowCast(kind, Kind());
}

TValue& TValueHandle::Checked(BasicType kind) {
    CheckType(kind);
    // A handle without value passes CheckType only for NoType, so other kinds do not get here with
    // a null pointer.
    if (!value_)
        MakeOwned();
    return *value_;
}

int TValueHandle::Save(TSimpleOStream& out) const {
    const Mode mode = value_ ? mode_ : Undefined;
    if (!WriteUInt8(out, static_cast<uint8_t>(mode)))
        return -1;
    // A reference writes its mode byte 2 and nothing more. Load turns that into an undefined
    // handle, because the pointer has no meaning outside the running program.
    if (mode == Owned)
        return value_->Save(out);
    return 0;
}

int TValueHandle::Load(TSimpleIStream& in) {
    Reset();
    uint8_t mode;
    if (!ReadUInt8(in, mode))
        return -1;
    if (mode != Owned)
        return 0;
    // The value is read into a temporary and handed over only when complete; on failure it is
    // deleted and the handle stays undefined.
    auto v = std::make_unique<TValue>();
    if (v->Load(in) != 0)
        return -1;
    value_ = v.release();
    mode_ = Owned;
    return 0;
}

void TValueHandle::Print(std::ostream& os) const {
    if (!value_ || mode_ == Undefined) {
        os << "<UNDEFINED>";
        return;
    }
    os << (mode_ == Owned ? "<OWNED:" : "<REFERENCED:");
    value_->Print(os);
    os << ">";
}

std::ostream& operator<<(std::ostream& os, const TValueHandle& h) {
    h.Print(os);
    return os;
}

// ---- TValueStack --------------------------------------------------------------------------------------

namespace {

// The position stays 64-bit up to the message, so an out-of-range one is reported in full.
[[noreturn]] void StackPositionError(int64_t pos, int32_t count) {
    ThrowMessage<TExMalformedQdf>("value stack position ", pos, " outside the ", count, " entries");
}

} // namespace

TValueStack::~TValueStack() {
    Clear();
}

// The array may be longer than the capacity: a shrink keeps it while the slots beyond the capacity stay
// few (KeepsArray), so that a call going deeper and coming back, which crosses the same 16-entry steps
// again and again, does not copy the stack at each crossing. The capacity is counted exactly as if every
// step reallocated; only the memory behind it is kept.
bool TValueStack::KeepsArray(uint32_t capacity) const {
    // With a capacity of 32, an array of 288 slots is kept (256 spare) and one of 289 is not. From
    // a capacity of 256 upwards the allowance is the capacity itself, so 600 slots are kept for a
    // capacity of 300.
    return allocated_ >= capacity && allocated_ - capacity <= std::max<uint32_t>(capacity, kKeptSlots);
}

// The capacity must not be below count_, since all count_ pointers are copied into the new array.
// Only pointers move; the handles stay at their addresses.
void TValueStack::SetCapacity(uint32_t capacity) {
    if (capacity >= static_cast<uint32_t>(count_) && KeepsArray(capacity)) {
        capacity_ = capacity;
        return;
    }
    TValueHandle** items = capacity ? new TValueHandle*[capacity] : nullptr;
    // memcpy must not be given null pointers even for zero bytes, and items_ is null before the
    // first growth.
    if (count_ > 0)
        std::memcpy(items, items_, sizeof(TValueHandle*) * static_cast<size_t>(count_));
    delete[] items_;
    items_ = items;
    capacity_ = capacity;
    allocated_ = capacity;
}

void TValueStack::ShrinkAfterRemoval() {
    // More than 16 free slots means the capacity exceeds 16, so the subtraction below cannot wrap
    // and the entries still fit. Capacity 48 with 31 entries drops to 32; with 32 entries it
    // stays. Each call takes one step at most.
    if (capacity_ - static_cast<uint32_t>(count_) <= kStep)
        return;
    const uint32_t capacity = capacity_ - kStep;
    if (KeepsArray(capacity)) {
        capacity_ = capacity;
        return;
    }
    // Giving memory back is optional: when the smaller array cannot be had, keep the larger one.
    TValueHandle** items = new (std::nothrow) TValueHandle*[capacity];
    if (!items) {
        capacity_ = capacity;
        return;
    }
    if (count_ > 0)
        std::memcpy(items, items_, sizeof(TValueHandle*) * static_cast<size_t>(count_));
    delete[] items_;
    items_ = items;
    capacity_ = capacity;
    allocated_ = capacity;
}

void TValueStack::Push(TValueHandle* handle) {
    // The guard deletes the handle if the limit check or the growth throws. It lets go only when
    // the slot is ready.
    std::unique_ptr<TValueHandle> guard(handle);
    if (count_ >= MaxEntries)
        throw TExQdlRuntimeError("value stack overflow");
    if (static_cast<uint32_t>(count_) == capacity_)
        SetCapacity(capacity_ + kStep);
    items_[count_++] = guard.release();
}

void TValueStack::Reserve(uint32_t n) {
    // Added in 64 bits, so a huge n cannot wrap around and slip past the limit.
    const uint64_t needed = static_cast<uint64_t>(count_) + n;
    if (needed > static_cast<uint64_t>(MaxEntries))
        throw TExQdlRuntimeError("value stack overflow");
    if (needed <= capacity_)
        return;
    // Rounds the shortfall up to whole steps: 10 entries at capacity 16 with n = 30 need 40, which
    // is 24 short, so 2 steps lead to capacity 48.
    const uint64_t steps = (needed - capacity_ + kStep - 1) / kStep;
    SetCapacity(capacity_ + static_cast<uint32_t>(steps) * kStep);
}

TValueHandle* TValueStack::PopTop() {
    if (count_ == 0)
        throw TExMalformedQdf("value stack underflow");
    TValueHandle* h = items_[--count_];
    // Shrinking does not throw, even when memory is short, so the handle already taken off the
    // stack is not lost. The caller must delete it.
    ShrinkAfterRemoval();
    return h;
}

void TValueStack::Pop(int32_t n) {
    if (n < 0 || n > count_) {
        ThrowMessage<TExMalformedQdf>("popping ", n, " of the ", count_, " entries of the value stack");
    }
    if (n == 0)
        return;
    for (int32_t i = 0; i < n; ++i) {
        --count_;
        delete items_[count_];
    }
    // Called once for the whole removal: popping all 40 entries at capacity 48 leaves a capacity
    // of 32, not 0.
    ShrinkAfterRemoval();
}

TValueHandle* TValueStack::AddHandles(int32_t n) {
    if (n < 0) {
        ThrowMessage<TExMalformedQdf>("frame of ", n, " slots");
    }
    if (n == 0)
        return nullptr;
    if (int64_t(count_) + n > MaxEntries)
        throw TExQdlRuntimeError("value stack overflow");
    const uint32_t needed = static_cast<uint32_t>(count_) + static_cast<uint32_t>(n);
    // Grows by the total needed rather than by steps: 10 entries at capacity 16 with n = 10 need
    // 20, giving capacity 36.
    if (capacity_ < needed)
        SetCapacity(capacity_ + needed);
    for (int32_t i = 0; i < n; ++i)
        items_[count_++] = new TValueHandle();
    return items_[count_ - 1];
}

// Afterwards the stack is as newly constructed and can be filled again.
void TValueStack::Clear() {
    while (count_ > 0) {
        --count_;
        delete items_[count_];
    }
    delete[] items_;
    items_ = nullptr;
    capacity_ = 0;
    allocated_ = 0;
}

// The test also serves Top, which asks for position -1 on an empty stack and so throws.
TValueHandle* TValueStack::At(int64_t pos) const {
    if (pos < 0 || pos >= count_)
        StackPositionError(pos, count_);
    return items_[pos];
}

void TValueStack::Dump(std::ostream& os) const {
    os << "VALUE TABLE\n";
    os.flush();
    if (count_ == 0) {
        os << " (empty)\n";
    } else {
        // ind writes into os, so os is flushed before ind starts and ind before os is used again,
        // which keeps the text in order.
        indentstream ind(os, "  ");
        for (int32_t i = 0; i < count_; ++i) {
            ind << "(" << i << ") ";
            items_[i]->Print(ind);
            ind << "\n";
        }
        ind << "\n";
        ind.flush();
    }
    os.flush();
}
