#!/bin/sh
# Builds the program and its tests with the address and undefined-behaviour sanitizers and runs the whole
# test suite once: a memory fault or undefined behaviour anywhere a test reaches fails the run.
#   SANITIZE_BUILD  build folder (default build-asan)
set -eu
cd "$(dirname "$0")/.."
build=${SANITIZE_BUILD:-build-asan}
launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
# -O1 keeps the build quick and the sanitizers' reports exact; the benchmarks are not needed.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" -DPELMO_SANITIZE=ON \
  -DPELMO_WERROR=ON -DPELMO_BUILD_BENCH=OFF $launcher >/dev/null
cmake --build "$build"
# Qt keeps some memory until the process ends: leaks are not counted, every other fault is.
ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir "$build" -j2 --output-on-failure "$@"
