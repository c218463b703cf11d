// AddAppViewProcessState: the process-wide state of the view library (orvex_app_view), for the
// process-state check of the test binaries (core/ProcessState.h).
//
// Pieces, both checked only (they belong to objects whose end puts them back):
// - "traced view": the view whose printer settings the canvas trace header dumps (TracedView,
//   app/TOVXView.h), set by a view's construction and cleared by its destruction.
// - "current print progress": the progress the print jobs' abort procedure reads
//   (CurrentPrintProgress, app/TOVXProgress.h), set and put back by TOVXPrintProgressScope.
#pragma once

class TProcessState;

void AddAppViewProcessState(TProcessState& state);
