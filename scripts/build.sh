#!/usr/bin/env bash
# Configures and builds into build/ (warnings in our code are errors): the targets named, or
# everything. VORREL_JOBS sets how many compile at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
# -g1: file and line in backtraces and sanitizer reports, at about half the compile time of -g.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORREL_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build --parallel "${VORREL_JOBS:-$(nproc)}" "${targets[@]}"
