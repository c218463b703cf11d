// AddUiProcessState: the process-wide state of the KIV toolkit, for the process-state check of the test
// binaries (core/ProcessState.h).
//
// Pieces:
// - "toolbar images": the 14 built-in images (ToolbarImages.h), made once and kept: a cache that
//   settles from "none" to "made".
// - "toolbar image variants": the DIB sections of every image (TKIVBitmapped::Initialize), "built" or
//   "freed"; restored by TKIVBitmapped::FreeAll when they were freed.
#pragma once

class TProcessState;

void AddUiProcessState(TProcessState& state);
