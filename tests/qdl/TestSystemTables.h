// The built-in methods that the QDL tests and the QDL fuzz target install as the system tables, so that
// system-call entries (0, 0..2) and (4, 0..1) resolve.
//
// Contract: header-only; FillTestSystemTables appends to SystemCodeTables (call it as the table builder,
// once per process). Table 0 gets SysA, SysB and SysC, table 4 PortA and PortB; SysC and PortB read their
// first argument when there is one and return the Numeric 1, the others do nothing.
#pragma once

#include "qdl/TEnvironment.h"
#include "qdl/TSysCallArgs.h"
#include "qdl/TSystemCode.h"
#include "qdl/TValue.h"
#include "qdl/TVarBase.h"

namespace qdltest {

inline void NoOpHandler(TEnvironment&) {}

inline void OneHandler(TEnvironment& env) {
    TSysCallArgs args(env);
    if (args.Count() > 0)
        args.Arg(0);
    args.SetResult(TValue(1.0));
}

inline void FillTestSystemTables() {
    SystemCodeTables[0].Append(new TSystemCode("SysA", NoOpHandler));
    SystemCodeTables[0].Append(new TSystemCode("SysB", NoOpHandler));
    SystemCodeTables[0].Append(new TSystemCode("SysC", OneHandler));
    SystemCodeTables[4].Append(new TSystemCode("PortA", NoOpHandler));
    SystemCodeTables[4].Append(new TSystemCode("PortB", OneHandler));
    for (TSystemCode* c : {SystemCodeTables[0].At(2), SystemCodeTables[4].At(1)})
        static_cast<TVarReturn*>(c->locals.At(0))->SetType(BasicType::Numeric);
}

} // namespace qdltest
