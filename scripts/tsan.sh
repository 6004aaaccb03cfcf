#!/usr/bin/env bash
# Builds and runs the watchdog's thread tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --workflow --preset tsan
