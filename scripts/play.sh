#!/usr/bin/env bash
# Builds the game and plays it headless on the bundled content.
# Extra arguments go to the game (for example --frames 120 --log-level info).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build build/default --target game
exec build/default/bin/game --content content --data-dir build/play-data "$@"
