// The diagnostic lines and error reports of the printer code.
//
// Contract: PrintLog writes one line to the error log when it is open (nothing otherwise); PrintError
// reports through TExecutionLog::Error with no owner window, so a silent run shows no box. Both accept
// a TStr built with its Stream().
#pragma once

#include "core/TExecutionLog.h"
#include "core/TStr.h"

inline void PrintLog(const TStr& line) {
    LogLine(line);
}

inline void PrintError(HWND owner, const TStr& text) {
    LogError(owner, text);
}
