// RunOrvex: the program from its arguments to its exit code, in the order of a start-up, one run, and
// the shut-down.
//
// Contract:
// - Creates the execution log, parses the arguments into CommandLine (a rejected command line has shown
//   the usage text and gives exit code 1), writes the version line, creates the one view and runs the
//   batch job the command line asks for, then shuts down (view deleted, "EXECUTION TERMINATED").
// - Exit code 0 when the run did what was asked; 1 when the command line was rejected, a batch job did
//   not produce its output, or no window can be shown for an interactive run.
// - The interactive run (the main window and its message loop) is the program's: main.cpp hands it in
//   (RunInteractive with the GTK backend's display opener), so that only the program links the window
//   backend. Without one (nullptr) an interactive start reports that no window can be shown and gives
//   exit code 1. After the view is deleted the toolkit is shut down (ShutDownToolkit), in both shapes.
// - RunInteractive, in this order: opens the display (false: "no display" is reported, exit code 1);
//   registers the toolkit's window class with the icons 107 and 108; builds the toolbar images; installs
//   the progress dialogs and the window's menus and dialogs in the view; creates the main window
//   "Orvex 2.0.0.49-x32" (overlapped, both scroll bars, placed and sized by the system) and shows it
//   maximised; prepares the view (TOVXView::PrepareMainWindow: the printer, and the report the command
//   line names, opened and laid out); runs the message loop with the accelerator table 109 until the
//   quit message (closing the window posts it), exit code 0. A window that cannot be created is
//   reported (the toolkit's "CreateWindowEx" box, and the error log) and gives exit code 1 at once: no
//   message loop ever runs without the window.
// - The messages of a batch run go to the error log when it is open and, unless the run is silent, to
//   stderr.
// - Called once per process (it fills the process-wide command line and execution log).
#pragma once

#include "core/TStr.h"
#include "platform/WinUser.h"

class TOVXView;

// Shows the main window for the view, prepares it and runs the message loop; the run's exit code.
using TOVXInteractiveRun = int (*)(TOVXView& view);

int RunOrvex(int argc, const char* const* argv, TOVXInteractiveRun interactive);

// Opens the display for the windows and installs the window backend; false when there is none.
using TOVXDisplayOpener = bool (*)();
int RunInteractive(TOVXView& view, TOVXDisplayOpener openDisplay);

// The main message loop: reads the thread's messages until the quit message (exit code 0; a failed read
// is reported, exit code 1), translating each through the accelerator table (null: none) or else
// translating and dispatching it. A message whose window procedure throws is reported as a failing
// window callback is (ReportCallbackFailure) and the loop goes on.
int RunMessageLoop(HACCEL accelerators);

// The end of the toolkit, once the view is deleted: the toolbar images' variants freed, the window class
// unregistered, the string cache cleared. Nothing of it needs a display.
void ShutDownToolkit();

// The title of the main window: "Orvex 2.0.0.49-x32".
TStr MainWindowTitle();

// The part of the start-up that runs one batch job on a prepared view; true when it produced its output.
bool RunBatchJob(TOVXView& view);
