// AddCanvasProcessState: the canvas library's pieces of process-wide state, for TProcessState
// (core/ProcessState.h, where every piece of the program is listed):
//   "FontsToEmbed"  the face keys of canvas/TCanvas.h; restored by clearing the set and inserting the
//                   taken keys again
#pragma once

#include "core/ProcessState.h"

void AddCanvasProcessState(TProcessState& state);
