#include "app/OrvexApplication.h"

int main(int argc, char** argv) {
    // The interactive run comes with the window backend; until then an interactive start says that no
    // window can be shown.
    return RunOrvex(argc, argv, nullptr);
}
