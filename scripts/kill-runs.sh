#!/usr/bin/env bash
# Kills the game with SIGKILL at seeded random points of `--levels 10` runs
# over one data folder (at a random moment, as a level begins to load, right
# after a level ended) and starts it again each time. After each kill a short
# run over the same folder must start cleanly: exit status 0, no error
# logged, no failed save, and resume from at least the progress saved
# before the kill. It ends with a whole `--levels 3` run.
#
#   scripts/kill-runs.sh [SEED]
#
# Progress is the completed levels count. A level's completion is saved
# before the game prints its "completed" line, so a killed run that
# started at count N and printed C completions left at least N + C in the
# save; the next run's start ("Analytics: level started M", M being the
# count it loaded) must have M >= N + C, and M <= N + C + 1 (one completion
# saved but not yet printed).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
game="$root/build/default/bin/game"
work="$root/build/kill-runs"
data="$work/data"
seed="${1:-20261231}"
kills=8

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build build/default --target game >/dev/null

rm -rf "$work"
mkdir -p "$work"
RANDOM=$seed
failures=0
started=$(date +%s)

fail() {
  failures=$((failures + 1))
  echo "kill-runs: FAILED: $*"
}

# The count of lines of the file holding the text.
count() { grep -cF -- "$2" "$1" 2>/dev/null || true; }

# play OUT ARGS...: the game on the data folder in the background; its pid in $pid.
play() {
  local out="$1"
  shift
  "$game" --content content --data-dir "$data" --log-level info "$@" >"$out" 2>&1 &
  pid=$!
}

# wait_for OUT TEXT N: until the file holds N lines with TEXT (or the game ended).
wait_for() {
  while kill -0 "$pid" 2>/dev/null && [ "$(count "$1" "$2")" -lt "$3" ]; do sleep 0.01; done
}

# The completed levels count the run in OUT started at: its first level start.
start_count() {
  grep -m1 -oE 'Analytics: level started [0-9]+' "$1" | grep -oE '[0-9]+$' || true
}

# check_clean OUT STATUS WHAT: the run ended with status 0, no error, no failed save.
check_clean() {
  local out="$1" status="$2" what="$3"
  [ "$status" -eq 0 ] || fail "$what: exit status $status"
  grep -qE '^\[(Error|Exception)\]' "$out" && fail "$what: an error was logged: $(grep -m1 -E '^\[(Error|Exception)\]' "$out")"
  grep -qF "saves failed" "$out" && fail "$what: $(grep -m1 -F 'saves failed' "$out")"
  grep -qF ", 0 errors logged" "$out" || fail "$what: no line with \", 0 errors logged\""
}

saved=0  # the completed levels count the data folder holds, as far as is known
for kill in $(seq 1 "$kills"); do
  out="$work/killed-$kill.txt"
  play "$out" --levels 10
  case $((kill % 3)) in
    1)  # at a random moment of the run
      sleep "$((RANDOM % 3)).$((RANDOM % 10))"
      how="after a random delay" ;;
    2)  # as a level begins to load: the next run's first, second or third load
      loads=$((RANDOM % 3 + 1))
      wait_for "$out" "level event: level before load" "$loads"
      sleep "0.0$((RANDOM % 10))"
      how="during level load $loads" ;;
    0)  # between levels: right after a level ended
      ends=$((RANDOM % 2 + 1))
      wait_for "$out" ": completed, kills" "$ends"
      sleep "0.0$((RANDOM % 5))"
      how="after level end $ends" ;;
  esac
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  from="$(start_count "$out")"
  printed="$(grep -cE '^level [^:]+: completed' "$out" || true)"
  # A run killed before its first level started leaves the count as it was.
  [ -n "$from" ] || from=$saved
  least=$((from + printed))

  check="$work/restarted-$kill.txt"
  status=0
  timeout 60 "$game" --content content --data-dir "$data" --log-level info --frames 120 >"$check" 2>&1 || status=$?
  what="restart after kill $kill ($how; it started at $from and printed $printed completions)"
  check_clean "$check" "$status" "$what"
  resumed="$(start_count "$check")"
  if [ -z "$resumed" ]; then
    fail "$what: no level started"
  elif [ "$resumed" -lt "$least" ] || [ "$resumed" -gt $((least + 1)) ]; then
    fail "$what: resumed at $resumed, the saves held $least"
  else
    echo "kill-runs: kill $kill $how: resumed at $resumed completed levels (saved $least): ok"
    saved=$resumed
  fi
done

out="$work/final.txt"
status=0
timeout 120 "$game" --content content --data-dir "$data" --log-level info --levels 3 >"$out" 2>&1 || status=$?
check_clean "$out" "$status" "the final --levels 3 run"
[ "$(start_count "$out")" = "$saved" ] || fail "the final run started at $(start_count "$out"), not at $saved"
[ "$(grep -cE '^level [^:]+: completed' "$out" || true)" -eq 3 ] || fail "the final run did not complete 3 levels"

echo "kill-runs: $kills kills, $failures failures, $(($(date +%s) - started)) s"
if [ "$failures" -gt 0 ]; then
  echo "kill-runs: the runs' output is in $work"
  exit 1
fi
