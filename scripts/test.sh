#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test twice: the normal build in
# build/, then the whole suite again in build-sanitize/ under AddressSanitizer (leaks count as
# failures) and UndefinedBehaviorSanitizer, stopping at the first report.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

bash scripts/install-deps.sh
bash scripts/build.sh
(cd build && ctest --output-on-failure --parallel "$jobs" --timeout 600)

# Leaks in the system's own libraries (display and sound drivers, font configuration) are
# theirs to fix and are suppressed by library name; ours never are. The options apply to the
# build too, which runs the tools and lists the tests.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# -O1 builds much faster than the normal -O2 and still runs the suite quickly.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DVORREL_SANITIZE=ON -DVORREL_WERROR=ON -DVORREL_BUILD_BENCH=OFF
cmake --build build-sanitize --parallel "$jobs"
(cd build-sanitize && ctest --output-on-failure --parallel "$jobs" --timeout 600)
