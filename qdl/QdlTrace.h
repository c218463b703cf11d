// The trace state the QDL machine reads: PlaceLog and QdlTraceOn (core/TraceState.h), and the machine's
// own instruction counter.
//
// Contract: one thread, no locks. The instruction trace runs while PlaceLog is open and QdlTraceOn is set;
// QdlInstructionCounter counts traced instructions from the start of the process and is never reset.
#pragma once

#include <cstdint>

#include "core/TraceState.h"

extern int32_t QdlInstructionCounter;

inline bool QdlTraceActive() {
    return PlaceLog != nullptr && QdlTraceOn != 0;
}
