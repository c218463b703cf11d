# make test: installs what is missing, builds and runs the whole suite, then does the same again with
# AddressSanitizer and UndefinedBehaviorSanitizer in a separate build folder, and runs the fuzz targets.
JOBS ?= $(shell nproc)

.PHONY: all deps build demo test test-plain test-asan test-fuzz check-format clean

all: build

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_WERROR=ON
	cmake --build build -j $(JOBS)

# The main job on the sample report the build makes.
demo: build
	build/app/orvex /pdf build/examples/ledger.qdf ledger.pdf

test-plain: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DORVEX_SANITIZE=ON -DORVEX_WERROR=ON
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# The fuzz targets run a short, fixed number of runs (clang's libFuzzer, its own build folder).
test-fuzz: deps
	bash scripts/run-fuzz.sh

# Every C++ file follows .clang-format; the check fails on the first file that does not.
check-format: deps
	find platform core qdl canvas engine app tools tests examples bench -name '*.cpp' -o -name '*.h' | \
	  xargs clang-format --dry-run --Werror

test: check-format test-plain test-fuzz test-asan

clean:
	rm -rf build build-asan build-fuzz
