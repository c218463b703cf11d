/*
 * Passes the command line to RunOrvex and returns its exit code.
 */
#include "app/OrvexApplication.h"

int main(int argc, char** argv) {
    return RunOrvex(argc, argv);
}
