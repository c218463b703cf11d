// The largest input a fuzz target takes (scripts/run-fuzz.sh passes the same as -max_len). Scale faults
// (costs that grow faster than the input) stay out of the fuzzers' reach by design: the large-input
// tests and bench/large_input_bench.cpp cover them with generated inputs of each shape.
#pragma once

#include <cstddef>

constexpr size_t kMaxFuzzInput = 64 * 1024;
// The font targets take whole font files (max_len in scripts/run-fuzz.sh says the same).
constexpr size_t kMaxFontFuzzInput = 256 * 1024;
