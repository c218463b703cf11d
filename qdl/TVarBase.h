// The eight variable classes of the report language.
//
// Contract:
// - A variable holds a type, a default value and an index; its run-time value lives on a node's stack,
//   found through TEnvironment::GetVal with the locality of its table (Global for class variables, Object
//   for method variables). Constants carry their value themselves; imported variables are bound to a
//   variable of the parent node (Bind) and share its value.
// - Behaviour by slot (a dash: inherited):
//     class         AssignIndex        Init                          Bind              GetValueHandle
//     TVarBase      nothing            nothing                       nothing           (none)
//     TVarValued    takes the counter  nothing                       nothing           GetVal(index)
//     TVarVariable  -                  owned copy of the default     -                 -
//     TVarParameter -                  nothing                       -                 -
//     TVarReturn    unless NoType      owned empty value unless NoType -               -
//     TVarNOfParm   -                  nothing                       -                 -
//     TVarConstant  nothing            nothing                       nothing           its own handle
//     TVarImported  -                  nothing                       to the parent     -
// - Records: every variable is stored tagged (class id first). TVarValued adds int32 index, type,
//   storage, visibility; TVarVariable its default value; TVarParameter (and TVarReturn, TVarNOfParm) the
//   passing mode instead of a default; TVarConstant the handle record after the TVarVariable record (a
//   stored value is skipped: the handle always refers to the constant's own value); TVarImported a u32
//   count and that many int32 bindings. Load throws TExMalformedQdf when a record is cut short (it
//   returns nothing: the class-model loads all throw); Save returns 0, or -1 when the stream failed.
// - Bind of TVarImported checks everything it takes from the file: the parent slot must select a
//   binding, and the binding must name an entry of the parent's class variables that holds a value;
//   otherwise TExMalformedQdf. On a node without parent it throws TExCantBindRoot.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/TRttisClass.h"
#include "qdl/TEnum.h"
#include "qdl/TNamedObj.h"
#include "qdl/TValue.h"

class TEnvironment;
class TVarReturn;
class TVarValued;

class TVarBase : public TNamedObj, public TRttisObject {
public:
    TVarBase() = default;
    explicit TVarBase(const char* n) : TNamedObj(n) {}
    ~TVarBase() override = default;

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    // The tagged form: class id, then Save.
    virtual int Store(TSimpleOStream& out) const;
    virtual TVarBase* Clone() const { return new TVarBase(*this); }
    virtual int Save(TSimpleOStream& out) const;
    virtual void Load(TSimpleIStream& in);
    virtual void AssignIndex(int32_t& counter) {}
    virtual void Init(TEnvironment& env, Locality locality) {}
    virtual void Bind(TEnvironment& env, Locality locality) {}
    virtual void Print(std::ostream& os) const;
    // What the tables and the call path ask of every variable on every call and every push; virtual
    // answers, so those paths need no dynamic_cast. AsValued: this variable when it is a TVarValued (or
    // derived), else null. AsReturn likewise for TVarReturn. IsPlainParameter: a TVarParameter that is
    // neither the return variable nor the argument count.
    virtual TVarValued* AsValued() { return nullptr; }
    virtual const TVarReturn* AsReturn() const { return nullptr; }
    virtual bool IsPlainParameter() const { return false; }

    // Where a push finds this variable's value, as a plain field for the machine's fast path: nowhere
    // (not a valued variable), its stack slot (GetValueHandle is GetVal of its index) or its own handle
    // (TVarConstant). It always agrees with AsValued and GetValueHandle.
    enum class ValueSource : uint8_t { None, Slot, OwnHandle };
    ValueSource GetValueSource() const { return valueSource_; }

protected:
    ValueSource valueSource_ = ValueSource::None;
};

class TVarValued : public TVarBase {
public:
    BasicType type = BasicType::NoType;
    StorageType storage = StorageType::VARIABLE;
    Visibility visibility = Visibility::Local;
    int32_t index = 0; // frame or stack index, meaningful once assigned or loaded

    TVarValued() { valueSource_ = ValueSource::Slot; }
    explicit TVarValued(const char* n) : TVarBase(n) { valueSource_ = ValueSource::Slot; }

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    TVarBase* Clone() const override { return new TVarValued(*this); }
    int Save(TSimpleOStream& out) const override;
    void Load(TSimpleIStream& in) override;
    void AssignIndex(int32_t& counter) override;
    void Print(std::ostream& os) const override;
    virtual void SetType(BasicType t) { type = t; }
    virtual void SetStorage(StorageType s) { storage = s; }
    virtual StorageType GetStorage() const { return storage; }
    virtual TValueHandle* GetValueHandle(TEnvironment& env, Locality locality);
    // Whether this variable occupies a stack slot (and so must have an index inside its table's frame).
    virtual bool TakesIndex() const { return true; }
    TVarValued* AsValued() final { return this; }
};

class TVarVariable : public TVarValued {
public:
    TValue defaultValue;

    TVarVariable() = default;
    explicit TVarVariable(const char* n) : TVarValued(n) {}
    TVarVariable(const char* n, BasicType t);

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    TVarBase* Clone() const override { return new TVarVariable(*this); }
    int Save(TSimpleOStream& out) const override;
    void Load(TSimpleIStream& in) override;
    void Init(TEnvironment& env, Locality locality) override;
    void Print(std::ostream& os) const override;
    // Records the type and, unless AnyType, makes the default an empty value of that kind.
    void SetType(BasicType t) override;
    virtual void SetValue(const TValue& v) { defaultValue.Assign(v); }
};

class TVarParameter : public TVarVariable {
public:
    PassingMode passingMode = PassingMode::ByValue;

    TVarParameter() = default;
    TVarParameter(const char* n, BasicType t, PassingMode mode);

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    TVarBase* Clone() const override { return new TVarParameter(*this); }
    // The TVarValued record, then int32 passing mode (no default value).
    int Save(TSimpleOStream& out) const override;
    void Load(TSimpleIStream& in) override;
    void Init(TEnvironment& env, Locality locality) override {}
    void Print(std::ostream& os) const override;
    bool IsPlainParameter() const override { return true; }
};

class TVarReturn : public TVarParameter {
public:
    // Named "RETURN.VALUE".
    explicit TVarReturn(BasicType t = BasicType::NoType);

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    TVarBase* Clone() const override { return new TVarReturn(*this); }
    void AssignIndex(int32_t& counter) override;
    void Init(TEnvironment& env, Locality locality) override;
    bool TakesIndex() const override { return type != BasicType::NoType; }
    const TVarReturn* AsReturn() const final { return this; }
    bool IsPlainParameter() const final { return false; }
};

class TVarNOfParm : public TVarParameter {
public:
    // Named "NPARM.VALUE", type Numeric with a Numeric default.
    TVarNOfParm();

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    TVarBase* Clone() const override { return new TVarNOfParm(*this); }
    bool IsPlainParameter() const final { return false; }
};

class TVarConstant : public TVarVariable {
public:
    TVarConstant();
    TVarConstant(const TVarConstant& other);
    TVarConstant& operator=(const TVarConstant& other);

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    TVarBase* Clone() const override { return new TVarConstant(*this); }
    // The TVarVariable record, then the handle record (mode 2: a reference, no value).
    int Save(TSimpleOStream& out) const override;
    void Load(TSimpleIStream& in) override;
    void AssignIndex(int32_t& counter) override {}
    void Init(TEnvironment& env, Locality locality) override {}
    void Bind(TEnvironment& env, Locality locality) override {}
    void SetStorage(StorageType) override { storage = StorageType::CONSTANT; }
    StorageType GetStorage() const override { return StorageType::CONSTANT; }
    // The constant's own handle, which refers to its value, in every frame.
    TValueHandle* GetValueHandle(TEnvironment& env, Locality locality) override { return &handle; }
    void SetValue(const TValue& v) override;
    bool TakesIndex() const override { return false; }

    TValueHandle handle; // always refers to defaultValue
};

class TVarImported : public TVarValued {
public:
    // One stack position per allowed parent class of the variable's class, in that list's order.
    std::vector<int32_t> bindings;

    TVarImported() = default;
    explicit TVarImported(const char* n) : TVarValued(n) {}

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    TVarBase* Clone() const override { return new TVarImported(*this); }
    // The TVarValued record, then u32 count and count int32 bindings.
    int Save(TSimpleOStream& out) const override;
    void Load(TSimpleIStream& in) override;
    void Bind(TEnvironment& env, Locality locality) override;
    void Print(std::ostream& os) const override;
};

std::ostream& operator<<(std::ostream& os, const TVarBase& v);
