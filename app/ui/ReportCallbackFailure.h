// ReportCallbackFailure: what becomes of an exception that leaves a window procedure, a timer or a
// dialog handler. No exception may cross a GTK frame, so the window layer catches everything at its
// callback trampolines and hands std::current_exception() to the handler the program installs: this one.
//
// Contract:
// - Reports a failure of the program (app/RunCatching.h) with its text, anything else with
//   "EXCEPTION: unexpected failure while handling a window message", through TExecutionLog::Error with no
//   owner window (the error log when open; a box unless the run is silent). Then the message counts as
//   handled and the program goes on.
// - Never throws; a null exception reports nothing.
#pragma once

#include <exception>

void ReportCallbackFailure(std::exception_ptr e) noexcept;
