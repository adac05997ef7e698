#!/usr/bin/env bash
# Configures and builds into build/ (warnings in our code are errors).
set -euo pipefail
cd "$(dirname "$0")/.."
# -g1: file and line in backtraces and sanitizer reports, at about half the compile time of -g.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORREL_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build --parallel "$(nproc)"
