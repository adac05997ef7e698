#!/usr/bin/env bash
# Installs what is missing, builds the game and the demo game folder (build/demo_game), only
# what playing needs, and runs the game on the demo content: in a window when there is a
# display, headless otherwise, stopped after a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh game demo_content_folder
# The game runs from its game folder: the one holding data/data_eng.pak.
cd build/demo_game
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${VORREL_HEADLESS:-0}" = "0" ]; then
    exec ../game/game
fi
echo "No display: running headless for a few seconds."
status=0
# The game ends on timeout's SIGTERM as it does on a logout: saved, with status 0.
VORREL_HEADLESS=1 timeout --preserve-status --kill-after=10 5 ../game/game || status=$?
if [ "$status" -ne 0 ]; then
    echo "The game ended with exit code $status." >&2
    exit "$status"
fi
echo "The game ran and exited cleanly."
