/*
 * Computes what absent tables and indexes stand for by walking the methods, instructions and
 * variables of a parsed class. ImpliedSysTables runs Scan over each port and then over the class
 * itself, and Scan files each system call by name through AddOnce. The remaining functions are
 * independent lookups over the same source structures.
 */
#include "tools/TReportImplied.h"

#include "tools/TReportOpcodes.h"

std::vector<TSrcVEntry> ImpliedVTable(const TSrcCodeOwner& owner) {
    std::vector<TSrcVEntry> table;
    for (const TSrcMethod& m : owner.methods) {
        TSrcVEntry e;
        e.name = m.name;
        table.push_back(e);
    }
    return table;
}

bool ValueFitsType(const TSrcValue& value, int32_t type) {
    // Value kinds and type numbers share one numbering, so a Point (kind 3) fits type 3 or type 7
    // but not type 2.
    return !value.defined || value.kind == 0 || type == 7 || value.kind == type;
}

int32_t FindSourcePort(const TSrcClass& cls, const TSrcRef& ref) {
    if (ref.isRaw)
        return ref.raw >= 0 && ref.raw < static_cast<int32_t>(cls.ports.size()) ? ref.raw : -1;
    // With duplicate names the first port wins.
    for (size_t i = 0; i < cls.ports.size(); ++i)
        if (cls.ports[i].name == ref.name)
            return static_cast<int32_t>(i);
    return -1;
}

namespace {

// Keeps the table free of duplicate names and records the line of the first use.
void AddOnce(std::vector<TSrcSysEntry>& table, const TSrcRef& ref, int line) {
    if (ref.isRaw)
        return;
    for (const TSrcSysEntry& e : table)
        if (!e.isRaw && e.name == ref.name)
            return;
    TSrcSysEntry e;
    e.name = ref.name;
    e.line = line;
    table.push_back(e);
}

void Scan(const TSrcClass& cls, const TSrcCodeOwner& owner, TImpliedSysTables& out) {
    for (const TSrcMethod& m : owner.methods)
        for (const TSrcInstr& in : m.code) {
            TSrcShape shape = TReportOpcodes::All()[in.opcode].shape;
            if (shape == TSrcShape::Sys) {
                AddOnce(out.classTable, in.func, in.line);
            } else if (shape == TSrcShape::PortSys) {
                int32_t p = FindSourcePort(cls, in.port);
                // A call through an unknown port is passed over here without an error.
                if (p >= 0)
                    AddOnce(out.portTables[p], in.func, in.line);
            }
        }
}

} // namespace

TImpliedSysTables ImpliedSysTables(const TSrcClass& cls) {
    TImpliedSysTables out;
    // Scan indexes portTables by port position, so the tables must exist before the first scan.
    out.portTables.resize(cls.ports.size());
    for (const TSrcPort& p : cls.ports)
        Scan(cls, p, out);
    Scan(cls, cls, out);
    return out;
}

int32_t ImpliedFirstIndex(const std::vector<TSrcVar>& locals) {
    int32_t n = 0;
    for (const TSrcVar& v : locals) {
        if (v.cls == TSrcVarClass::Return) {
            // An untyped result takes no index but does not end the run. A typed result, two
            // parameters and a local give -3; with an untyped result the answer is -2.
            if (v.type != 0)
                ++n;
        } else if (v.cls == TSrcVarClass::Parameter || v.cls == TSrcVarClass::NOfParm) {
            ++n;
        } else {
            break;
        }
    }
    return -n;
}

int32_t SourceParamCount(const TSrcMethod& method) {
    int32_t n = 0;
    // Counts parameters anywhere in the list, unlike ImpliedFirstIndex, which stops at the first
    // other variable.
    for (const TSrcVar& v : method.locals)
        n += v.cls == TSrcVarClass::Parameter;
    return n;
}
