#include "app/OrvexApplication.h"
#include "app/TOVXCommandLine.h"
#include "app/TOVXHelp.h"
#include "app/ui/ReportCallbackFailure.h"
#include "core/TemporaryFiles.h"
#include "platform/WinUser.h"
#include "platform/window/GtkWindowBackend.h"

int main(int argc, char** argv) {
    HandleRunSignals(); // a run stopped by a signal takes its temporary files with it
    // What a window procedure, timer or dialog handler throws is caught by the window layer at its
    // callback and reported like every other failure of a run.
    SetWindowExceptionHandler(ReportCallbackFailure);
    // A rejected command line shows the usage dialog once a display is up; otherwise (and when the run is
    // silent) the usage goes to the error log and stderr.
    TOVXCommandLine::SetUsageSink(ShowUsageHelp);
    // The window backend is GTK's, and only an interactive run opens the display: batch runs stay
    // headless.
    return RunOrvex(argc, argv, [](TOVXView& view) { return RunInteractive(view, InstallGtkWindowBackend); });
}
