#include "app/TOVXView.h"

#include "core/TExecutionLog.h"

// The printing road plays the pages onto a print job of the printer information; without a printing
// system there is no job to start.
bool TOVXView::PrintDocument(const char* report, const char* printerName, const TKIVPrinterSetup& setup) {
    if (report) {
        document_.Close();
        document_.AddFile(report);
    }
    if (ExecutionLog)
        ExecutionLog->Error(window_, "Error starting print job: no printing system is available");
    return false;
}
