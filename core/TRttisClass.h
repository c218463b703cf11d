// TRttisClass and TRttisRegistry: the run-time class registry that stores polymorphic objects as tagged
// records (uint32 little-endian class id, then the object's own fields).
//
// Contract:
// - Every persistent class derives (not virtually) from TRttisObject and has one entry,
//   a TRttisClassImpl<T> that lives as long as the program. Entries register in their constructor, into
//   TRttisRegistry::Default() unless a registry is given; make them function-local statics reached from
//   the library's explicit Register...Classes() function (static self-registration is dropped by the
//   linker). Tests build a TRttisRegistry of their own so their classes never move real ids.
// - The id of a class is the CRC-32 of its name. When two names share an id, the name that compares lower
//   (unsigned bytes) keeps it and the other moves to id + 1, and so on: the result does not depend on the
//   order of registration, but an entry's id may move while others register, so read ids only afterwards.
// - The entry's parent must be the entry of the C++ base class; IsA follows those links.
// - T provides a default constructor (unless abstract), `int Save(TSimpleOStream&) const` (0 on success,
//   -1 on failure) and a Load of one of two conventions, one per family of classes: `int
//   Load(TSimpleIStream&)` that returns 0 or -1 and never throws, or `void Load(TSimpleIStream&)` that
//   throws on failure. The entry's Load answers 0 for the second kind when it returns.
// - ReadObject returns a new object owned by the caller, or throws (OEBase family): TRttisReadError when
//   the id cannot be read, the class cannot be created or its Load returns a failure; TRttisClassNotFound
//   for an unknown id; TRttisBadCast for a class that is not the expected one. An exception that Load
//   throws itself passes through unchanged, since it says more about the damage than a wrapper could and
//   callers catch it by its own family. Whatever is thrown, the half-made object is deleted first.
// - Registration happens before any file is read; the registry is read-only afterwards (one thread).
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <type_traits>
#include <vector>

#include "core/OEBase.h"
#include "core/TSimpleStream.h"

class TRttisClass;

class TRttisObject {
public:
    virtual ~TRttisObject() = default;
    virtual const TRttisClass& GetRttisClass() const = 0;
};

class TRttisRegistry {
public:
    TRttisRegistry() = default;
    ~TRttisRegistry();
    TRttisRegistry(const TRttisRegistry&) = delete;
    TRttisRegistry& operator=(const TRttisRegistry&) = delete;

    // The registry of the program's own classes.
    static TRttisRegistry& Default();

    const TRttisClass* FindById(uint32_t id) const;
    const TRttisClass* FindByName(const char* name) const;
    // The entries in ascending signed id order.
    size_t Count() const { return entries_.size(); }
    const TRttisClass* At(size_t i) const { return entries_[i]; }

private:
    friend class TRttisClass;
    void Insert(TRttisClass* entry);
    void Remove(TRttisClass* entry);
    std::vector<TRttisClass*> entries_;
};

class TRttisClass {
public:
    TRttisClass(const char* name, const TRttisClass* parent,
                TRttisRegistry& registry = TRttisRegistry::Default());
    virtual ~TRttisClass();
    TRttisClass(const TRttisClass&) = delete;
    TRttisClass& operator=(const TRttisClass&) = delete;

    // A new object made by the default constructor; null for an abstract class.
    virtual TRttisObject* New() const = 0;
    virtual int Load(TSimpleIStream& in, TRttisObject& object) const = 0;
    virtual int Save(TSimpleOStream& out, const TRttisObject& object) const = 0;
    virtual const char* Name() const { return name_; }

    uint32_t Id() const { return id_; }
    const TRttisClass* Parent() const { return parent_; }
    // True when ancestor is this class or is reached through the parent links.
    bool IsA(const TRttisClass& ancestor) const;
    const TRttisClass* FindById(uint32_t id) const;

    // Called on the object's own entry: the 4-byte class id, then Save. 0, or -1 when either fails.
    int WriteObject(TSimpleOStream& out, const TRttisObject& object) const;
    // Called on the entry of the class the caller expects. See the contract above.
    TRttisObject* ReadObject(TSimpleIStream& in) const;

private:
    friend class TRttisRegistry;
    uint32_t id_;
    const TRttisClass* parent_;
    const char* name_;
    TRttisRegistry* registry_;
};

// ReadObject through the expected entry, checked against the C++ type as well (the entry tree and the
// class tree should agree; when they do not, the object is deleted and TRttisBadCast thrown).
template <class T> std::unique_ptr<T> ReadObjectAs(const TRttisClass& expected, TSimpleIStream& in);

// Calls object.Load(in) under either convention (see the contract) and answers 0 or -1.
template <class T> int RttisLoad(T& object, TSimpleIStream& in) {
    if constexpr (std::is_void_v<decltype(object.Load(in))>) {
        object.Load(in);
        return 0;
    } else {
        return object.Load(in);
    }
}

template <class T> class TRttisClassImpl : public TRttisClass {
public:
    using TRttisClass::TRttisClass;
    TRttisObject* New() const override {
        if constexpr (std::is_abstract_v<T>)
            return nullptr;
        else
            return new T();
    }
    int Load(TSimpleIStream& in, TRttisObject& object) const override {
        return RttisLoad(static_cast<T&>(object), in);
    }
    int Save(TSimpleOStream& out, const TRttisObject& object) const override {
        return static_cast<const T&>(object).Save(out);
    }
};

class TRttisException : public OEBase {
public:
    std::ostream& Print(std::ostream& os) const override = 0;
};

class TRttisClassNotFound : public TRttisException {
public:
    // "RTTIS: Class Not Found"
    std::ostream& Print(std::ostream& os) const override;
};

class TRttisBadCast : public TRttisException {
public:
    // The names are not owned: they are the entries' names, which live as long as the program.
    TRttisBadCast(const char* actual, const char* expected) : actual_(actual), expected_(expected) {}
    // "RTTIS: attempted invalid cast from class " actual " to class " expected
    std::ostream& Print(std::ostream& os) const override;
    const char* Actual() const { return actual_; }
    const char* Expected() const { return expected_; }

private:
    const char* actual_;
    const char* expected_;
};

// A tagged record that could not be turned into an object.
class TRttisReadError : public TRttisException {
public:
    enum Reason {
        ShortId,      // "RTTIS: Record ends before its class id"
        CannotCreate, // "RTTIS: Cannot create an object of class " name
        LoadFailed,   // "RTTIS: Loading an object of class " name " failed"
    };
    TRttisReadError(Reason reason, const char* className) : reason_(reason), className_(className) {}
    std::ostream& Print(std::ostream& os) const override;
    Reason GetReason() const { return reason_; }

private:
    Reason reason_;
    const char* className_; // not owned (an entry's name), null for ShortId
};

template <class T> std::unique_ptr<T> ReadObjectAs(const TRttisClass& expected, TSimpleIStream& in) {
    std::unique_ptr<TRttisObject> object(expected.ReadObject(in));
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed)
        throw TRttisBadCast(object->GetRttisClass().Name(), expected.Name());
    object.release();
    return std::unique_ptr<T>(typed);
}
