# The two commands a fresh Debian machine needs: `make test` and `make example`.
JOBS ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: all deps release test example asan tsan format format-check clean

all: release

deps:
	@cmake/install-deps.sh

release: deps
	cmake --preset release $(CMAKE_ARGS)
	cmake --build --preset release -j $(JOBS)

test: release
	ctest --preset release -j $(JOBS) $(CTEST_ARGS)

example: release
	cmake --build --preset release -j $(JOBS) --target machine_part
	cd build/release && ./examples/machine_part

asan: deps
	cmake --preset asan $(CMAKE_ARGS)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS) $(CTEST_ARGS)

tsan: deps
	cmake --preset tsan $(CMAKE_ARGS)
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS) $(CTEST_ARGS)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

format-check:
	git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
