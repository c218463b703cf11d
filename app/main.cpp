#include "app/OrvexApplication.h"
#include "app/ui/ReportCallbackFailure.h"
#include "platform/WinUser.h"

int main(int argc, char** argv) {
    // What a window procedure, timer or dialog handler throws is caught by the window layer at its
    // callback and reported like every other failure of a run.
    SetWindowExceptionHandler(ReportCallbackFailure);
    // The interactive run comes with the window backend; until then an interactive start says that no
    // window can be shown.
    return RunOrvex(argc, argv, nullptr);
}
