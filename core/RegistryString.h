// Texts kept under the current user's registry key (the recent-files list).
//
// Contract:
// - A text is stored as a REG_BINARY value of its bytes without terminator (the null string stores 0
//   bytes), under HKEY_CURRENT_USER\subkey; the key is created when missing.
// - WriteRegistryString returns whether the value was written; a failed write leaves the registry as it
//   was. ReadRegistryString gives the null string for any failure, a missing value, a value of another
//   type than REG_BINARY (so a value written by hand as text is skipped rather than misread), or one
//   longer than a TStr can be stored (TStr::MaxStoredLength bytes).
// - DeleteRegistryString removes the value; true when none is left (also when there was none).
#pragma once

#include "core/TStr.h"

bool WriteRegistryString(const char* subkey, const char* valueName, const TStr& text);
TStr ReadRegistryString(const char* subkey, const char* valueName);
bool DeleteRegistryString(const char* subkey, const char* valueName);
