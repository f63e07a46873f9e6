# The two commands a fresh Debian machine needs: `make test` and `make example`.
JOBS ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: all deps release test example asan tsan bench fuzz fuzz-smoke format format-check clean

all: release

deps:
	@cmake/install-deps.sh

release: deps
	cmake --preset release $(CMAKE_ARGS)
	cmake --build --preset release -j $(JOBS)

test: release
	ctest --preset release -j $(JOBS) $(CTEST_ARGS)

# The picture at the top of the README is the example's drawing: it fails when the two differ.
example: release
	cmake --build --preset release -j $(JOBS) --target machine_part
	cd build/release && ./examples/machine_part
	@cmp -s build/release/machine_part.svg docs/machine_part.svg || \
	  { echo "docs/machine_part.svg is not what the example draws: copy build/release/machine_part.svg over it"; exit 1; }

asan: deps
	cmake --preset asan $(CMAKE_ARGS)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS) $(CTEST_ARGS)

tsan: deps
	cmake --preset tsan $(CMAKE_ARGS)
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS) $(CTEST_ARGS)

bench: deps
	cmake --preset release -DKVGE_BUILD_BENCH=ON $(CMAKE_ARGS)
	cmake --build --preset release -j $(JOBS) --target kvge_bench
	build/release/bench/kvge_bench $(BENCH_ARGS)

# The fuzz programs, built with clang and the address and undefined-behaviour checks; run one with a corpus folder,
# e.g. build/fuzz/fuzz/polyline_fuzz -max_total_time=600 corpus/
FUZZ_FLAGS = -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer
fuzz: deps
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DKVGE_BUILD_TESTS=OFF -DKVGE_BUILD_FUZZ=ON "-DCMAKE_CXX_FLAGS=$(FUZZ_FLAGS)" $(CMAKE_ARGS) -DKVGE_WERROR=OFF
	cmake --build build/fuzz -j $(JOBS) --target fuzz_programs

# A short run of every fuzz program from a fixed seed. The spline library's known overlapping copies are let pass,
# as in the tests.
FUZZ_RUNS ?= 20000
FUZZ_ASAN_OPTIONS = suppressions=$(CURDIR)/cmake/asan.supp
fuzz-smoke: fuzz
	for program in build/fuzz/fuzz/*_fuzz; do \
	  ASAN_OPTIONS=$(FUZZ_ASAN_OPTIONS) $$program -seed=1 -runs=$(FUZZ_RUNS) -timeout=10 || exit 1; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

format-check:
	git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
