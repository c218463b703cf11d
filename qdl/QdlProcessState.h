// AddQdlProcessState: the QDL library's pieces of process-wide state, for TProcessState
// (core/ProcessState.h, where every piece of the program is listed):
//   "abort hook"     QdlAbortHook / SetQdlAbortHook (qdl/QdlAbort.h); restored with the default interval
//   "call depth"     TCode::CallDepth; only checked: it returns to its value when calls unwind
//   "frozen code"    TQdlFrozenCode::Holds (qdl/QdlFastPath.h); only checked: every hold ends with its scope
//   "system tables"  SystemCodeTables and SystemTablesBuilt (qdl/TSystemCode.h); only checked, and
//                    building them where they were not built yet is a cache being filled, not a change
#pragma once

#include "core/ProcessState.h"

void AddQdlProcessState(TProcessState& state);
