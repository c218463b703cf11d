// TValue, TValueHandle and TValueStack: the values QDL code handles and the stack they live on.
//
// Contract:
// - A TValue owns its payload (TValueBase*), or has none: then its kind is NoType. Copying a TValue
//   copies the payload; Assign replaces it by a copy of another value's payload.
// - Typed access (AsNumeric, AsString, ...) first checks the kind and throws TExCastError
//   ("expected Numeric but got a String"); no access ever reaches a payload of another kind.
// - A TValueHandle is one stack entry: undefined (no value), owned (deletes its value with itself) or
//   referenced (the value belongs to a variable or to another node's stack). A handle without a value
//   counts as NoType in every kind check, whatever its mode: it raises the normal cast error.
// - TValueStack owns its handles; entries are addressed by absolute position from the bottom and every
//   position is checked (TExMalformedQdf outside the stack). Capacity grows by 16 on Push, by count + n on
//   AddHandles, and shrinks by 16 after a removal that leaves more than 16 slots free. The stack refuses
//   to grow beyond MaxEntries (TExQdlRuntimeError), so runaway report code cannot exhaust memory.
//   Capacity is that count only: the array behind it may stay longer after a shrink (up to twice the
//   capacity plus 256 slots), so that growing back to it again copies nothing.
// - Stream forms: value = int32 kind + payload (nothing for kinds without payload class: 0, 7, others);
//   handle = uint8 mode + a value only when the mode is 1 (any other mode reads as undefined). Save and
//   Load return 0 on success and -1 when the stream failed or ended early; a value that cannot be read
//   whole is left empty. They never throw (except std::bad_alloc).
// - Numerics: a Numeric payload made by SetType starts at 0.0. NumericToInt32 is the one conversion of a
//   report number to an integer (see below); AsInt and every later built-in use it.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/TFlag.h"
#include "core/TRect.h"
#include "core/TStr.h"
#include "core/TVector.h"
#include "qdl/QdlPool.h"
#include "qdl/TEnum.h"

class TSimpleIStream;
class TSimpleOStream;

// Report numbers to int32: truncation toward zero; NaN gives 0; values at or beyond the int32 range
// (infinities included) saturate to INT32_MIN / INT32_MAX. Never undefined behaviour.
int32_t NumericToInt32(double x);

// The print form of Numeric values: up to 10 decimals, trailing zeros dropped, magnitudes outside the
// normal single-precision range (the infinities too) printed as 0; "0" for -0.0 (and any text that would
// read "-0"); NaN in the C library's "%.10f" form ("nan", "-nan" with the sign bit). Always '.' as
// decimal point, whatever the locale.
void FormatNumber(std::ostream& os, double x);
// The same text as a TStr.
TStr FormatNumber(double x);

// The payload of one kind. The kind is also kept as a plain field, so the machine's kind checks need no
// virtual call; Type() answers the same.
class TValueBase {
public:
    virtual ~TValueBase() = default;
    BasicType ValueKind() const { return kind_; }
    // 0, or -1 when the stream is not Ok after writing.
    virtual int Save(TSimpleOStream& out) const = 0;
    // 0, or -1 when the payload could not be read whole.
    virtual int Load(TSimpleIStream& in) = 0;
    virtual TValueBase* Clone() const = 0;
    virtual BasicType Type() const = 0;
    // The caller makes sure other has the same Type().
    virtual bool Equals(const TValueBase& other) const = 0;
    virtual void Print(std::ostream& os) const = 0;

protected:
    explicit TValueBase(BasicType kind) : kind_(kind) {}
    TValueBase(const TValueBase&) = default;
    TValueBase& operator=(const TValueBase&) = default;

private:
    BasicType kind_;
};

template <class T, BasicType Kind> class TValueType final : public TValueBase {
public:
    static constexpr BasicType kKind = Kind;
    T value{};

    TValueType() : TValueBase(Kind) {}
    explicit TValueType(const T& v) : TValueBase(Kind), value(v) {}
    QDL_POOLED_NEW(TValueType)

    int Save(TSimpleOStream& out) const override;
    int Load(TSimpleIStream& in) override;
    // Through assignment: TStr's keeps a null string null and the source's capacity.
    TValueBase* Clone() const override {
        auto* c = new TValueType();
        c->value = value;
        return c;
    }
    BasicType Type() const override { return Kind; }
    bool Equals(const TValueBase& other) const override;
    void Print(std::ostream& os) const override;
};

extern template class TValueType<TStr, BasicType::String>;
extern template class TValueType<double, BasicType::Numeric>;
extern template class TValueType<TVector, BasicType::Point>;
extern template class TValueType<TRect, BasicType::Rect>;
extern template class TValueType<TFlag, BasicType::Flag>;
extern template class TValueType<TId, BasicType::IndexId>;

using TValueString = TValueType<TStr, BasicType::String>;     // new: the null string
using TValueNumeric = TValueType<double, BasicType::Numeric>; // new: 0.0
using TValuePoint = TValueType<TVector, BasicType::Point>;    // new: both coordinates undefined
using TValueRect = TValueType<TRect, BasicType::Rect>;        // new: all four undefined
using TValueFlag = TValueType<TFlag, BasicType::Flag>;        // new: 0
using TValueId = TValueType<TId, BasicType::IndexId>;         // new: -1

// final (as TValueHandle): the machine deletes values and handles by the million, and a final class's
// destructor is called directly and inlined.
class TValue final {
public:
    TValue() = default;
    explicit TValue(const TVector& p);
    explicit TValue(const TRect& r);
    explicit TValue(TFlag f);
    explicit TValue(TId id);
    explicit TValue(int n);            // Numeric
    explicit TValue(double x);         // Numeric
    explicit TValue(const char* text); // String (null text: the null string)
    explicit TValue(const TStr& text); // String, keeping null-ness
    // Numeric from a coordinate: the undefined coordinate becomes -12345.
    static TValue FromCoordinate(int32_t c);

    TValue(const TValue& other);
    TValue(TValue&& other) noexcept;
    QDL_POOLED_NEW(TValue)
    TValue& operator=(const TValue& other);
    TValue& operator=(TValue&& other) noexcept;
    virtual ~TValue() { delete payload_; }

    BasicType Kind() const { return payload_ ? payload_->ValueKind() : BasicType::NoType; }
    bool IsEmpty() const { return payload_ == nullptr; }
    const TValueBase* Payload() const { return payload_; }

    // Drops the payload and makes a new one of that kind (contents as a new payload has them); kinds
    // without payload class leave the value empty.
    void SetType(BasicType kind);
    void Clear();
    void SetPoint(const TVector& p);
    void SetRect(const TRect& r);
    void SetFlag(TFlag f);
    void SetId(TId id);
    void SetNumeric(double x);
    void SetString(const char* text);
    void SetString(const TStr& text);
    // Takes text's buffer as it is (null-ness and capacity included); text is left the null string.
    void SetString(TStr&& text);

    // Returns when Kind() == kind, else throws TExCastError("expected <kind> but got a <held kind>").
    void CheckType(BasicType kind) const;

    double& AsNumeric();
    double AsNumeric() const;
    TStr& AsString();
    const TStr& AsString() const;
    const char* AsText() const; // "" for the null string
    TVector& AsPoint();
    const TVector& AsPoint() const;
    TRect& AsRect();
    const TRect& AsRect() const;
    TFlag& AsFlag();
    const TFlag& AsFlag() const;
    TId& AsId();
    const TId& AsId() const;
    int32_t AsInt() const; // NumericToInt32 of the Numeric

    // The payload becomes a copy of other's (none when other is empty). Safe when other is *this.
    void Assign(const TValue& other);
    // Two empty values are equal; values of different kinds are not; otherwise the payloads' Equals.
    bool Equals(const TValue& other) const;

    int Save(TSimpleOStream& out) const;
    int Load(TSimpleIStream& in);

    // "NULL" when empty; Numerics through FormatNumber; others as their payload prints.
    virtual void Print(std::ostream& os) const;

private:
    friend class TQdlFastPath; // reads and rewrites Numeric payloads in place
    TValueBase* payload_ = nullptr;
};

std::ostream& operator<<(std::ostream& os, const TValue& v);

class TValueHandle final {
public:
    enum Mode : uint8_t { Undefined = 0, Owned = 1, Referenced = 2 };

    TValueHandle() = default;
    // Owns a new value holding a copy of value's payload.
    explicit TValueHandle(const TValue& value);
    // owned: as the previous constructor (a copy; value stays the caller's); otherwise refers to value.
    TValueHandle(TValue* value, bool owned);
    // A copy: an owned value is copied deeply, a reference is shared, undefined stays undefined.
    TValueHandle(const TValueHandle& other);
    TValueHandle& operator=(const TValueHandle& other);
    virtual ~TValueHandle() { Reset(); }
    QDL_POOLED_NEW(TValueHandle)

    // Owned: nothing; otherwise drops what it held and owns a new empty value.
    void MakeOwned();
    // MakeOwned, then the owned value's payload becomes a copy of value's.
    void SetOwnedCopy(const TValue& value);
    // Drops an owned value and refers to value (a null value leaves the handle undefined).
    void SetBorrowed(TValue* value);
    // Drops an owned value and takes ownership of value (null: undefined).
    void Adopt(TValue* value);
    // Drops an owned value; the handle becomes undefined.
    void Reset() {
        if (mode_ == Owned)
            delete value_;
        value_ = nullptr;
        mode_ = Undefined;
    }
    // Makes this handle a copy of other, as the copy constructor does. Safe when other is *this.
    void Assign(const TValueHandle& other);

    Mode GetMode() const { return mode_; }
    TValue* Value() const { return value_; }
    // NoType when the handle has no value.
    BasicType Kind() const { return value_ ? value_->Kind() : BasicType::NoType; }
    // As TValue::CheckType; a handle without value counts as NoType.
    void CheckType(BasicType kind) const;
    // The value after CheckType(kind); for NoType on a handle without value the handle first owns a new
    // empty value, so the reference is always valid.
    TValue& Checked(BasicType kind);

    double& AsNumeric() { return Checked(BasicType::Numeric).AsNumeric(); }
    TStr& AsString() { return Checked(BasicType::String).AsString(); }
    const char* AsText() { return Checked(BasicType::String).AsText(); }
    TVector& AsPoint() { return Checked(BasicType::Point).AsPoint(); }
    TRect& AsRect() { return Checked(BasicType::Rect).AsRect(); }
    TFlag& AsFlag() { return Checked(BasicType::Flag).AsFlag(); }
    TId& AsId() { return Checked(BasicType::IndexId).AsId(); }
    int32_t AsInt() { return Checked(BasicType::Numeric).AsInt(); }

    // uint8 mode; the value only in mode 1 (a mode-1 handle without value is written as an empty value).
    int Save(TSimpleOStream& out) const;
    // Replaces the content; every mode but 1 reads as undefined. -1 when cut short (then undefined).
    int Load(TSimpleIStream& in);

    // "<UNDEFINED>", "<OWNED:" value ">", "<REFERENCED:" value ">".
    virtual void Print(std::ostream& os) const;

private:
    friend class TQdlFastPath; // reuses popped temporaries for results
    TValue* value_ = nullptr;
    Mode mode_ = Undefined;
};

std::ostream& operator<<(std::ostream& os, const TValueHandle& h);

class TValueStack {
public:
    static constexpr int32_t kStep = 16;
    // The most entries a node's stack may hold (variables and frames together).
    static constexpr int32_t MaxEntries = 1 << 18;

    TValueStack() = default;
    TValueStack(const TValueStack&) = delete;
    TValueStack& operator=(const TValueStack&) = delete;
    ~TValueStack();

    int32_t Count() const { return count_; }
    uint32_t Capacity() const { return capacity_; }

    // Takes ownership of handle (also when it throws: the handle is then deleted).
    void Push(TValueHandle* handle);
    // Makes room for n more pushes at once, at the capacity that pushing them one by one reaches (the
    // next multiple of kStep above the current capacity); TExQdlRuntimeError beyond MaxEntries.
    void Reserve(uint32_t n);
    // Removes the top entry and hands it over; TExMalformedQdf on an empty stack.
    TValueHandle* PopTop();
    // Deletes the top n handles; TExMalformedQdf when n < 0 or n > Count() (nothing removed then).
    void Pop(int32_t n);
    // Appends n new undefined handles and returns the last (null when n == 0); TExMalformedQdf for n < 0,
    // TExQdlRuntimeError beyond MaxEntries.
    TValueHandle* AddHandles(int32_t n);
    // Deletes every handle and frees the array.
    void Clear();

    // The entry at absolute position pos; TExMalformedQdf outside 0..Count()-1.
    TValueHandle* At(int64_t pos) const;
    TValueHandle* Top() const { return At(int64_t(count_) - 1); }

    // "VALUE TABLE", then " (empty)" or one indented line "(i) <handle>" per entry and an indented
    // empty line.
    void Dump(std::ostream& os) const;

private:
    friend class TQdlFastPath; // pushes and pops where no capacity change can follow
    // The most slots beyond the capacity that a smaller capacity keeps of a longer array (besides as
    // many as the capacity itself).
    static constexpr uint32_t kKeptSlots = 256;
    bool KeepsArray(uint32_t capacity) const;
    void SetCapacity(uint32_t capacity);
    void ShrinkAfterRemoval();

    TValueHandle** items_ = nullptr;
    int32_t count_ = 0;
    uint32_t capacity_ = 0;  // what Capacity() reports: the 16-entry steps pushes and removals reach
    uint32_t allocated_ = 0; // the length of items_; at least capacity_
};
