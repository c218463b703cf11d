#include "app/OrvexApplication.h"
#include "core/TemporaryFiles.h"

int main(int argc, char** argv) {
    HandleRunSignals(); // a run stopped by a signal takes its temporary files with it
    // The interactive run comes with the window backend; until then an interactive start says that no
    // window can be shown.
    return RunOrvex(argc, argv, nullptr);
}
