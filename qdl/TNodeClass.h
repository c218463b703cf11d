// TNodeClass: one node class of a report, with its variables, ports, methods and method tables.
//
// Contract:
// - A class belongs to its TNodeClassTable (owner), which sets owner and index after reading; the class
//   owns everything it holds.
// - Record: head; TVarTable record; u32 count + TPort records; u32 count + TCode records; u32 count +
//   int32 allowed parents; TVTable record; TSystemVTable record; int32 further value; int32 kind. Load
//   checks the vtable links against the class's methods; class indexes are checked by the class table.
// - UserMethod and Port check their index (TExMalformedQdf), so instructions can use them directly.
#pragma once

#include <cstdint>
#include <vector>

#include "core/TRttisClass.h"
#include "qdl/TCode.h"
#include "qdl/TNamedObj.h"
#include "qdl/TPort.h"
#include "qdl/TSystemCode.h"
#include "qdl/TVTable.h"
#include "qdl/TVarTable.h"

class TNodeClassTable;

class TNodeClass : public TNamedObj, public TRttisObject {
public:
    TVarTable variables;
    TPortList ports;
    TCodeTable codes;
    TVTable vtable;
    TSystemVTable systemVTable;
    std::vector<int32_t> allowedParents;
    TNodeClassTable* owner = nullptr; // not stored
    int32_t index = -1;               // not stored: the position in the class table
    int32_t kind = 0;                 // 0..3, carried, not interpreted
    int32_t further = 0;              // carried, not interpreted

    TNodeClass() = default;
    explicit TNodeClass(const char* n) : TNamedObj(n) {}
    TNodeClass(const TNodeClass& other) = default;

    static const TRttisClass& RttisEntry();
    const TRttisClass& GetRttisClass() const override { return RttisEntry(); }
    int Store(TSimpleOStream& out) const;
    TNodeClass* Clone() const { return new TNodeClass(*this); }
    int Save(TSimpleOStream& out) const;
    void Load(TSimpleIStream& in);

    // The method of vtable entry i.
    TCode* UserMethod(int32_t i) const { return ResolveUserMethod(vtable, codes, i); }
    // Port i; TExMalformedQdf outside the list.
    TPort* Port(int32_t i) const;
};
