// AddUiProcessState: the process-wide state of the KIV toolkit, for the process-state check of the test
// binaries (core/ProcessState.h).
//
// Pieces:
// - "toolbar images": the 14 built-in images (ToolbarImages.h), made once and kept: a cache that
//   settles from "none" to "made".
// - "toolbar image variants": the DIB sections of every image (TKIVBitmapped::Initialize), "built" or
//   "freed"; restored by TKIVBitmapped::FreeAll when they were freed.
// - "string cache": the texts TKIVStrings holds and its module; restored by TKIVStrings::Clear (and the
//   module set again) when it was empty.
#pragma once

class TProcessState;

void AddUiProcessState(TProcessState& state);
