# Sourced by the benchmarks' run scripts from the top of the tree: installs what the benchmarks need
# and makes the given targets in the Release build they share, whose folder is then in $build.
#
#     source bench/build.sh TARGET...
bash scripts/install-deps.sh bench
build=$PWD/build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target "$@" >/dev/null
