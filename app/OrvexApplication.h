// RunOrvex: the program from its arguments to its exit code, in the order of a start-up, one run, and
// the shut-down.
//
// Contract:
// - Creates the execution log, parses the arguments into CommandLine (a rejected command line has shown
//   the usage text and gives exit code 1), writes the version line, creates the one view and runs the
//   batch job the command line asks for, then shuts down (view deleted, "EXECUTION TERMINATED").
// - Exit code 0 when the run did what was asked; 1 when the command line was rejected, a batch job did
//   not produce its output, or no window can be shown for an interactive run.
// - The interactive run (the main window and its message loop) is the program's: main.cpp hands it in, so
//   that only the program links the window backend. Without one (nullptr) an interactive start reports
//   that no window can be shown and gives exit code 1.
// - The messages of a batch run go to the error log when it is open and, unless the run is silent, to
//   stderr.
// - Called once per process (it fills the process-wide command line and execution log).
#pragma once

class TOVXView;

// Shows the main window for the view, prepares it and runs the message loop; the run's exit code.
using TOVXInteractiveRun = int (*)(TOVXView& view);

int RunOrvex(int argc, const char* const* argv, TOVXInteractiveRun interactive);

// The part of the start-up that runs one batch job on a prepared view; true when it produced its output.
bool RunBatchJob(TOVXView& view);
