// write_fuzz_seeds FOLDER: writes the seed corpora of tests/support/FuzzSeeds.h into FOLDER
// (FOLDER/corpus_<name>/<seed>), for scripts/run-fuzz.sh. Exit status 1 with a message when it cannot.
#include <cstdio>
#include <exception>

#include "tests/support/FuzzSeeds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_fuzz_seeds FOLDER\n");
        return 2;
    }
    try {
        WriteFuzzSeeds(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "write_fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
