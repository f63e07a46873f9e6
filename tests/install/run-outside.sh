#!/usr/bin/env bash
# Installs the release build into a scratch prefix and uses it as an outside caller would: the CMake package builds
# and runs the example, pkg-config compiles it once more, and the library's dynamic symbols are checked to be only
# what the installed headers declare.
# From the project's root: tests/install/run-outside.sh [build folder]
set -euo pipefail
build=$(realpath "${1:-build/release}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null

cmake -S tests/install -B "$scratch/outside" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/outside"
(cd "$scratch/outside" && LD_LIBRARY_PATH="$scratch/prefix/lib" ./machine_part >/dev/null)

export PKG_CONFIG_PATH="$scratch/prefix/lib/pkgconfig"
# shellcheck disable=SC2046
g++ examples/machine_part.cpp -o "$scratch/by-pkg-config" $(pkg-config --cflags --libs KvGe)
(cd "$scratch" && LD_LIBRARY_PATH="$scratch/prefix/lib" ./by-pkg-config >/dev/null)

tests/loading/exported-symbols.sh "$scratch/prefix/lib/libKvGe52.so" "$scratch/prefix/include/KvGe" >/dev/null
echo "The installed library builds the example by its CMake package and by pkg-config, and exports only what its headers declare."
