#!/usr/bin/env bash
# Configures and builds into build/ (warnings in our code are errors).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORREL_WERROR=ON
cmake --build build --parallel "$(nproc)"
