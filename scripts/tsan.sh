#!/usr/bin/env bash
# Builds and runs the thread tests (the watchdog's, the save writer's) under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --workflow --preset tsan
