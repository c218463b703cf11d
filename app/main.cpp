#include "app/OrvexApplication.h"
#include "app/ui/ReportCallbackFailure.h"
#include "core/TemporaryFiles.h"
#include "platform/WinUser.h"

int main(int argc, char** argv) {
    HandleRunSignals(); // a run stopped by a signal takes its temporary files with it
    // What a window procedure, timer or dialog handler throws is caught by the window layer at its
    // callback and reported like every other failure of a run.
    SetWindowExceptionHandler(ReportCallbackFailure);
    // The interactive run comes with the window backend; until then an interactive start says that no
    // window can be shown.
    return RunOrvex(argc, argv, nullptr);
}
