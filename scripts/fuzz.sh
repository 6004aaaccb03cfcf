#!/usr/bin/env bash
# Fuzzes the save-file path (record parser, object builder, saveables): builds
# the libFuzzer target with clang
# (address and undefined-behaviour sanitizers) into build/fuzz, replays the seed
# corpus, then fuzzes for a bounded time.
#
#   scripts/fuzz.sh [SECONDS]    default 60
#
# Exits non-zero on a finding; the input that caused it is kept in
# build/fuzz/artifacts/. New inputs go to build/fuzz/corpus/, never into the
# committed seeds (fuzz/corpus/nrbf/).
set -euo pipefail

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 [SECONDS]" >&2
  exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
seeds="$root/fuzz/corpus/nrbf"
work="$build/corpus/nrbf"
artifacts="$build/artifacts/"

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j 4
mkdir -p "$work" "$artifacts"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
target="$build/save_file_fuzz"

echo "fuzz: replaying $(find "$seeds" -type f | wc -l) seeds"
"$target" -runs=0 -artifact_prefix="$artifacts" "$seeds"

echo "fuzz: fuzzing for ${seconds}s"
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -artifact_prefix="$artifacts" -print_final_stats=1 "$work" "$seeds"
