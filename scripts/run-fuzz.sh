#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a fixed number of runs from its
# seeds; fails when any input crashes, leaks or trips a sanitizer.
#
# A fuzz target is a source tests/<lib>/fuzz/fuzz_<name>.cpp (tests/<lib>/<sub>/fuzz/ for a subfolder
# library) that the CMakeLists.txt beside it builds into an executable of the same name (CMake puts it in
# the same folder of the build tree). Its seeds are the folder corpus_<name> beside the source, when there
# is one (files taken as they are: images, RTF, fonts), the folder fuzz_seeds/corpus_<name> of the build
# tree, when the CMake target fuzz_seeds writes one (inputs built by the tests' own writers,
# tests/support/FuzzSeeds.h), and the build-tree folders of the CMake targets named for it in build_seeds
# below. A new target needs no change here unless its seeds are built by another target.
#
# Usage: scripts/run-fuzz.sh [target...]   (no target: all of them)
# A crashing input is left as build-fuzz/<target>-crash-<sha1>: keep it as a GoogleTest case in the tests
# of the library it broke (named after what it shows, the bytes inline) that must fail cleanly once the
# code is mended.
# Inputs are capped at 64 KB (-max_len, and kMaxFuzzInput in tests/support/FuzzLimits.h inside each
# target), 256 KB for the image and font targets (target_options below): costs that grow faster than
# the input are the large-input tests' and bench/'s business. The targets in installed_fonts also start
# from every TrueType font the system has installed (fontconfig), cut to their -max_len where longer.
# Environment: FUZZ_RUNS (default 20000), FUZZ_BUILD_DIR (default build-fuzz).
set -euo pipefail

cd "$(dirname "$0")/.."
runs=${FUZZ_RUNS:-20000}
build=${FUZZ_BUILD_DIR:-build-fuzz}

# Targets whose seeds the build makes: target -> CMake targets, each writing its outputs into the folder
# of the build tree that has its name. The examples (made by qdfmake) are whole report files.
declare -A build_seeds=([fuzz_qdf]="examples" [fuzz_qdfdump]="examples")
# Targets that also start from another target's checked-in seeds: target -> folders.
declare -A more_seeds=([fuzz_pdf_png]="tests/canvas/image/fuzz/corpus_png")
# Targets with limits of their own, after the general ones (the last of a flag wins). The image readers
# take real files up to 256 KB (kMaxImageFuzzInput, tests/support/ImageFuzzInput.h) and, bounded as they
# are, never ask for much memory at once: a reader that took a chunk length or a count at its word would
# pass the general limits (a 2 GB request slips under 2048 MB) but not these.
image_limits="-max_len=262144 -malloc_limit_mb=256 -rss_limit_mb=1024"
# The font targets take whole font files up to 256 KB (kMaxFontFuzzInput, tests/support/FuzzLimits.h).
font_limits="-max_len=262144 -malloc_limit_mb=256"
declare -A target_options=([fuzz_bmp]=$image_limits [fuzz_gif]=$image_limits [fuzz_jpg]=$image_limits
    [fuzz_png]=$image_limits [fuzz_tif]=$image_limits [fuzz_pdf_png]=$image_limits
    [fuzz_truetype_names]=$font_limits [fuzz_pdf_font]=$font_limits)
# Targets seeded with the installed fonts as well.
declare -A installed_fonts=([fuzz_truetype_names]=1 [fuzz_pdf_font]=1)

declare -A source_dir=()
for src in tests/*/fuzz/fuzz_*.cpp tests/*/*/fuzz/fuzz_*.cpp; do
    [[ -e $src ]] || continue
    source_dir[$(basename "$src" .cpp)]=$(dirname "$src")
done
if (($# > 0)); then
    targets=("$@")
else
    mapfile -t targets < <(printf '%s\n' "${!source_dir[@]}" | sort)
fi
if ((${#targets[@]} == 0)); then
    echo "run-fuzz.sh: no fuzz targets (tests/*/fuzz/fuzz_*.cpp)" >&2
    exit 1
fi
build_targets=(fuzz_seeds)
for target in "${targets[@]}"; do
    if [[ -z ${source_dir[$target]:-} ]]; then
        echo "run-fuzz.sh: no source tests/*/fuzz/$target.cpp" >&2
        exit 1
    fi
    build_targets+=("$target")
    for seed_target in ${build_seeds[$target]:-}; do
        build_targets+=("$seed_target")
    done
done

if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
    echo "run-fuzz.sh: clang and clang++ are needed (apt-get install clang libclang-rt-14-dev)" >&2
    exit 1
fi

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_FUZZ=ON >/dev/null
mapfile -t build_targets < <(printf '%s\n' "${build_targets[@]}" | sort -u)
cmake --build "$build" -j "$(nproc)" --target "${build_targets[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in "${targets[@]}"; do
    dir=${source_dir[$target]}
    seeds=()
    if [[ -d $dir/corpus_${target#fuzz_} ]]; then
        seeds+=("$dir/corpus_${target#fuzz_}")
    fi
    if [[ -d $build/fuzz_seeds/corpus_${target#fuzz_} ]]; then
        seeds+=("$build/fuzz_seeds/corpus_${target#fuzz_}")
    fi
    for seed_target in ${build_seeds[$target]:-}; do
        seeds+=("$build/$seed_target")
    done
    for seed_dir in ${more_seeds[$target]:-}; do
        seeds+=("$seed_dir")
    done
    if [[ -n ${installed_fonts[$target]:-} ]]; then
        mkdir -p "$scratch/fonts-$target"
        fc-list --format '%{file}\n' :fontformat=TrueType | grep -i '\.ttf$' | while read -r font; do
            ln -sf "$font" "$scratch/fonts-$target/$(basename "$font")"
        done
        seeds+=("$scratch/fonts-$target")
    fi
    binary=$build/$dir/$target
    if [[ ! -x $binary ]]; then
        echo "run-fuzz.sh: $target was not built as $binary" >&2
        exit 1
    fi
    mkdir -p "$scratch/$target"
    echo "== $target: $runs runs from ${seeds[*]:-no seeds}"
    # New inputs go to the scratch folder (first), so the seeds stay as checked in. A fixed seed keeps the
    # runs the same from one test run to the next.
    log=$build/$target.log
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
        "$binary" -runs="$runs" -seed=1 -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        ${target_options[$target]:-} -artifact_prefix="$build/$target-" "$scratch/$target" \
        ${seeds[@]+"${seeds[@]}"} >"$log" 2>&1; then
        tail -n 80 "$log" >&2
        echo "run-fuzz.sh: $target failed; its log is $log" >&2
        exit 1
    fi
    grep -E '^Done [0-9]+ runs' "$log" || true
done
echo "run-fuzz.sh: all fuzz targets ran clean"
