// AddAppProcessState: the process-wide state of the application's base library (orvex_app), for the
// process-state check of the test binaries (core/ProcessState.h).
//
// Pieces:
// - "command-line PDF setup": CommandLine.PdfSetup (app/TOVXCommandLine.h), the current PDF setup of the
//   run, which the PDF dialog's Accept and TOVXView::ApplyPdfSetup replace; shown in its trace form,
//   restored by assignment.
// - "usage sink": where the usage text goes (TOVXCommandLine::SetUsageSink); restored by installing the
//   captured sink again.
// - "printer DEVMODE reader": the print layer's hook through which /prn2pdf reads a printer
//   (TOVXCommandLine::SetPrinterDevmodeReader), installed by the start-up; restored the same way.
#pragma once

class TProcessState;

void AddAppProcessState(TProcessState& state);
