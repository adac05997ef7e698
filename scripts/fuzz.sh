#!/usr/bin/env bash
# Fuzzes one reader with libFuzzer (clang, instrumented build in build-fuzz/):
#   bash scripts/fuzz.sh <target> [seconds] [libFuzzer options...]
# Targets are the tests/fuzz/*Fuzz.cpp files in snake case (pack, anim_xml, image, ...).
# The corpus grows in build-fuzz/corpus/<target>, starting from the demo content's seeds and
# tests/fuzz/<target>/; crashing, leaking, hanging or memory-hungry inputs are written to
# build-fuzz/findings/<target>/. A finding that is mended goes to tests/fuzz/<target>/regressions/,
# so the normal test run keeps checking it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
    echo "usage: $0 <target> [seconds] [libFuzzer options...]" >&2
    exit 2
fi
target=$1
seconds=${2:-300}
shift $(($# < 2 ? $# : 2))

bash scripts/install-deps.sh --fuzz
if [ ! -f build-fuzz/CMakeCache.txt ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DVORREL_FUZZ=ON -DVORREL_BUILD_BENCH=OFF
fi
cmake --build build-fuzz --target "fuzz_$target"

corpus=build-fuzz/corpus/$target
findings=build-fuzz/findings/$target
mkdir -p "$corpus" "$findings"
# Fork mode goes on after a finding, so one run collects all it meets in the time given.
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/"
    -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 -close_fd_mask=2)
if [ -f "tests/fuzz/dictionaries/$target.dict" ]; then
    options+=(-dict="tests/fuzz/dictionaries/$target.dict")
fi
inputs=(build-fuzz/tests/fuzz/seeds/"$target")
if [ -d "tests/fuzz/$target" ]; then
    inputs+=("tests/fuzz/$target")
fi
# Dynamic TLS is left to the heap scan, as in scripts/test.sh's sanitizer pass (see there).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "build-fuzz/tests/fuzz/fuzz_$target" "${options[@]}" "$@" "$corpus" "${inputs[@]}"
