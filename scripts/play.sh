#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game: in a window when there is a display,
# headless otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -x build/game/game ]; then
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        build/game/game
    else
        echo "No display: running headless for a few seconds."
        VORREL_HEADLESS=1 timeout --preserve-status 5 build/game/game || true
    fi
else
    echo "The game executable is not built yet; the engine libraries and tools are."
fi
