// TPort and TPortList: the ports of a node class, the named places where child nodes are laid out.
//
// Contract:
// - A port owns its methods and tables; TPortList owns its ports, in file order (a port's index is its
//   position).
// - Record: head; int32 default class; u32 count + int32 allowed classes; u32 count + TCode records;
//   three int32 (2, 0, -1 on construction); TVTable record; TSystemVTable record. Load checks the links
//   of the vtable against the port's methods; class indexes are checked by TNodeClassTable::Load, once
//   all classes are known.
#pragma once

#include <cstdint>
#include <vector>

#include "core/TRttisClass.h"
#include "qdl/TCode.h"
#include "qdl/TNamedObj.h"
#include "qdl/TOwnedList.h"
#include "qdl/TSystemCode.h"
#include "qdl/TVTable.h"

class TPort : public TNamedObj, public TRttisObject {
public:
    TCodeTable codes;
    TVTable vtable;
    TSystemVTable systemVTable;
    int32_t defaultClass = -1;
    std::vector<int32_t> allowedClasses;
    int32_t extra[3] = {2, 0, -1}; // carried, not interpreted

    TPort() = default;
    explicit TPort(const char* n) : TNamedObj(n) {}
    TPort(const TPort& other) = default;

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    int Store(TSimpleOStream& out) const;
    TPort* Clone() const { return new TPort(*this); }
    int Save(TSimpleOStream& out) const;
    void Load(TSimpleIStream& in);

    // The method of vtable entry i (checked).
    TCode* UserMethod(int32_t i) const { return ResolveUserMethod(vtable, codes, i); }
};

class TPortList : public TOwnedList<TPort> {
public:
    TPortList() = default;
    TPortList(const TPortList& other) { AppendCopies(other); }

    // The first port named exactly name, or -1.
    int32_t IndexOf(const char* name) const;

    int Save(TSimpleOStream& out) const;
    void Load(TSimpleIStream& in);
};
