// TVPointer and TVTable: the user-method table of a node class or port.
//
// Contract:
// - A call instruction names a user method by its position in the owner's TVTable; the entry's link is
//   the method's position in the owner's TCodeTable (-1: none). The owner (TNodeClass, TPort) checks
//   every link against its code list when it is read, and ResolveUserMethod checks again at call time,
//   so -1 or a damaged link never indexes the code list.
// - Records: TVPointer = head + int32 link; TVTable = u32 count + count TVPointer records (untagged).
#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/TRttisClass.h"
#include "qdl/TNamedObj.h"
#include "qdl/TOwnedList.h"

class TCode;
class TCodeTable;

class TVPointer : public TNamedObj, public TRttisObject {
public:
    int32_t link = -1;

    TVPointer() = default;
    TVPointer(const char* n, int32_t l) : TNamedObj(n), link(l) {}

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    int Store(TSimpleOStream& out) const;
    TVPointer* Clone() const { return new TVPointer(*this); }
    int Save(TSimpleOStream& out) const;
    void Load(TSimpleIStream& in);
    void Print(std::ostream& os) const;
};

class TVTable : public TOwnedList<TVPointer> {
public:
    TVTable() = default;
    TVTable(const TVTable& other) { AppendCopies(other); }

    int Save(TSimpleOStream& out) const;
    void Load(TSimpleIStream& in);
    // Every link is -1 or a position in codes; else TExMalformedQdf naming owner.
    void CheckLinks(const TCodeTable& codes, const char* owner) const;
    void Print(std::ostream& os) const;
};

// The method that entry i of vtable names in codes; TExMalformedQdf when i is outside the table or the
// link names no method.
TCode* ResolveUserMethod(const TVTable& vtable, const TCodeTable& codes, int32_t i);
// The same method, or null where ResolveUserMethod throws.
TCode* FindUserMethod(const TVTable& vtable, const TCodeTable& codes, int32_t i);
