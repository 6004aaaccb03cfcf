#!/usr/bin/env bash
# Builds and runs the whole test suite, optimised and under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --workflow --preset default
cmake --workflow --preset asan
