// AbsolutePath: a file name made absolute against a folder, as the C run-time's full-path function does.
//
// Contract:
// - A name that starts with '/' is kept; any other name is joined to base (the current directory when
//   base is null). "." parts are dropped and ".." parts remove the part before them, lexically (links are
//   not resolved, the file need not exist). Repeated separators fold into one.
// - Fails (returns false, out unchanged) for a null or empty name, when the current directory cannot be
//   read, or when the result would be longer than MaxLength: a name is never cut into another one.
#pragma once

#include "core/TStr.h"

constexpr int AbsolutePathMaxLength = 4095;

bool AbsolutePath(TStr& out, const char* name, const char* base = nullptr);
