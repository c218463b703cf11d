#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a fixed number of runs from its
# seed corpus (tests/<lib>/fuzz/corpus_<name>); fails when any input crashes, leaks or trips a sanitizer.
#
# A crashing input is left as build-fuzz/<target>-crash-<sha1>: keep it as a GoogleTest case in
# tests/core (named after what it shows, the bytes inline) that must fail cleanly once the code is mended.
# Environment: FUZZ_RUNS (default 20000), FUZZ_BUILD_DIR (default build-fuzz).
set -euo pipefail

cd "$(dirname "$0")/.."
runs=${FUZZ_RUNS:-20000}
build=${FUZZ_BUILD_DIR:-build-fuzz}
targets=(fuzz_container fuzz_attachments fuzz_qdl fuzz_qdf)

if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
    echo "run-fuzz.sh: clang and clang++ are needed (apt-get install clang libclang-rt-14-dev)" >&2
    exit 1
fi

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_FUZZ=ON >/dev/null
# The examples (made by qdfmake) are the seed corpus of fuzz_qdf.
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" examples

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in "${targets[@]}"; do
    dir=tests/core/fuzz
    [[ $target == fuzz_qdl ]] && dir=tests/qdl/fuzz
    corpus=$dir/corpus_${target#fuzz_}
    [[ $target == fuzz_qdf ]] && dir=tests/tools/fuzz && corpus=$build/examples
    mkdir -p "$scratch/$target"
    echo "== $target: $runs runs from $corpus"
    # New inputs go to the scratch folder (first), so the seed corpus stays as checked in. A fixed seed
    # keeps the runs the same from one test run to the next.
    log=$build/$target.log
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/$dir/$target" -runs="$runs" -seed=1 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/$target-" "$scratch/$target" "$corpus" >"$log" 2>&1; then
        tail -n 80 "$log" >&2
        echo "run-fuzz.sh: $target failed; its log is $log" >&2
        exit 1
    fi
    grep -E '^Done [0-9]+ runs' "$log" || true
done
echo "run-fuzz.sh: all fuzz targets ran clean"
