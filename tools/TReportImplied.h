// The defaults of the text form that depend on other parts of the report: what an absent user-method
// table, system table or first index stands for.
//
// Contract: the builder fills absent items with these, and the extractor leaves an item out exactly
// when it equals them, so both sides must use these functions and nothing else.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/TReportSource.h"

// One entry per method, in order, named like the method and linked to it.
std::vector<TSrcVEntry> ImpliedVTable(const TSrcCodeOwner& owner);

// The system tables a class's code names, in order of first use: the ports' methods first (in port
// order), then the class's. SystemCall adds to the class's table, PortSystemCall to the table of the
// port it names (when that names an existing port by name or number). Raw entries (#N) add nothing.
struct TImpliedSysTables {
    std::vector<TSrcSysEntry> classTable;
    std::vector<std::vector<TSrcSysEntry>> portTables; // one per port
};
TImpliedSysTables ImpliedSysTables(const TSrcClass& cls);

// Minus the number of entries before the local variables that take a frame index: the leading run of
// result (unless NoType), parameter and argument-count variables.
int32_t ImpliedFirstIndex(const std::vector<TSrcVar>& locals);

// The parameters a method declares (TVarTable::ParamCount of its locals).
int32_t SourceParamCount(const TSrcMethod& method);

// Whether the builder takes value as one of a variable of type: a value of the type's kind, an empty
// value or an undefined handle, or anything for AnyType. A file can hold others (a raw type, a raw
// slot), which the builder takes unchecked.
bool ValueFitsType(const TSrcValue& value, int32_t type);

// The position of a port named by ref among the class's ports, or -1.
int32_t FindSourcePort(const TSrcClass& cls, const TSrcRef& ref);
