#!/usr/bin/env bash
# Starts the game under AddressSanitizer and UndefinedBehaviorSanitizer on
# damaged saves and broken content from tests/fixtures/damaged/, and checks
# that each run ends cleanly: the exit status it should have, its clear
# message, and no sanitizer report.
#
#   scripts/damaged-runs.sh
#
# The fixtures are made by our own writer:
#   TW_WRITE_FIXTURES=1 build/default/framework_tests --gtest_filter='DamagedFixtures.*'
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
fixtures="$root/tests/fixtures/damaged"
work="$root/build/damaged-runs"
game="$root/build/asan/bin/game"

scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build build/asan -j 2 --target game

# A sanitizer report gets its own exit status, never mistaken for the game's.
export ASAN_OPTIONS="detect_leaks=1:exitcode=86"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=86"

rm -rf "$work"
mkdir -p "$work"
failures=0

# The save folder of a case's data folder, made empty.
slot() {
  local dir="$work/$1/data/saves/save"
  mkdir -p "$dir"
  echo "$dir"
}

# run CASE STATUS CONTENT -- TEXT...: plays 120 frames on the case's data
# folder and the given content; the run must end with STATUS and print every TEXT.
run() {
  local name="$1" want="$2" content="$3"
  shift 4
  local out="$work/$name/output.txt"
  local status=0
  timeout 120 "$game" --content "$content" --data-dir "$work/$name/data" --frames 120 >"$out" 2>&1 || status=$?
  local problems=()
  [ "$status" -eq "$want" ] || problems+=("exit status $status, expected $want")
  if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$out"; then problems+=("a sanitizer report"); fi
  local text
  for text in "$@"; do
    grep -qF -- "$text" "$out" || problems+=("no line with: $text")
  done
  if [ ${#problems[@]} -eq 0 ]; then
    echo "damaged-runs: $name: ok"
  else
    failures=$((failures + 1))
    echo "damaged-runs: $name: FAILED"
    printf '  %s\n' "${problems[@]}"
    sed 's/^/  | /' "$out" | head -n 60
  fi
}

# A value of the wrong type reads as absent: the count starts over.
cp "$fixtures/wrong-type.save" "$(slot wrong-type)/STATIC_CONTAINER.save"
run wrong-type 0 content -- \
  'SaveSystem: The value "runs" of the static container cannot be read: Unable to cast object of type '"'"'System.String'"'"' to type '"'"'System.Int32'"'"'. The default is used.' \
  "game: run 1, ran 120 frames"

# The run count at its largest value stays there.
cp "$fixtures/runs-max.save" "$(slot runs-max)/STATIC_CONTAINER.save"
run runs-max 0 content -- "game: run 2147483647, ran 120 frames"

# A truncated file is moved aside, and the run goes on from the defaults.
dir="$(slot truncated)"
cp "$fixtures/truncated.save" "$dir/STATIC_CONTAINER.save"
run truncated 0 content -- \
  "SaveSystem: Cannot load file $dir/STATIC_CONTAINER.save (moved aside to $dir/STATIC_CONTAINER.save.bad)" \
  "game: run 1, ran 120 frames"
cmp -s "$fixtures/truncated.save" "$dir/STATIC_CONTAINER.save.bad" || {
  failures=$((failures + 1))
  echo "damaged-runs: truncated: FAILED (the moved-aside copy differs from the file)"
}

# One string referenced 100,000 times: the run ends cleanly.
cp "$fixtures/shared-string.save" "$(slot shared-string)/STATIC_CONTAINER.save"
run shared-string 0 content -- "game: run 2, ran 120 frames"

# A folder or a FIFO in place of a save: an error at load, no wait, the save
# refused, and the run reported failed.
for kind in folder FIFO; do
  dir="$(slot "$kind")"
  if [ "$kind" = folder ]; then mkdir "$dir/STATIC_CONTAINER.save"; else mkfifo "$dir/STATIC_CONTAINER.save"; fi
  run "$kind" 1 content -- \
    "SaveSystem: Cannot load file $dir/STATIC_CONTAINER.save (left in place, and not saved over in this run): Cannot read $dir/STATIC_CONTAINER.save: it is a $kind, not a file." \
    "SaveSystem: Cannot save STATIC_CONTAINER: Not saving over $dir/STATIC_CONTAINER.save" \
    ", 1 saves failed" \
    "game: 1 saves failed; the progress of this run is not all on disk"
done

# A truncated scene: the error names the file, and the game ends cleanly.
content="$work/truncated-scene/content"
mkdir -p "$work/truncated-scene"
cp -r content "$content"
cp "$fixtures/main.json" "$content/scenes/main.json"
run truncated-scene 0 "$content" -- "Engine::ContentError: $content/scenes/main.json: [json.exception.parse_error.101]"

# A truncated first scene: start-up fails with the file named, and the game
# ends with its start-up status.
content="$work/truncated-first-scene/content"
mkdir -p "$work/truncated-first-scene"
cp -r content "$content"
cp "$fixtures/first.json" "$content/scenes/first.json"
run truncated-first-scene 2 "$content" -- "game: start-up failed: $content/scenes/first.json: [json.exception.parse_error.101]"

if [ "$failures" -ne 0 ]; then
  echo "damaged-runs: $failures runs failed"
  exit 1
fi
echo "damaged-runs: all runs ended cleanly"
