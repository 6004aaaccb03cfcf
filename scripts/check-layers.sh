#!/usr/bin/env bash
# Checks the include direction between layers: a library folder may include
# only itself and the folders before it in LAYERS (docs/ARCHITECTURE.md).
# Library code never includes app/, tests/, bench/ or fuzz/.
#
#   scripts/check-layers.sh        exits 1 and lists each offending line
set -euo pipefail
cd "$(dirname "$0")/.."

LAYERS=(engine platform framework binding gameplay meta integrations debug)
OUTSIDE=(app tests bench fuzz)

status=0
for i in "${!LAYERS[@]}"; do
  layer="${LAYERS[$i]}"
  [ -d "$layer" ] || continue
  forbidden=("${OUTSIDE[@]}")
  for ((j = i + 1; j < ${#LAYERS[@]}; j++)); do
    forbidden+=("${LAYERS[$j]}")
  done
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($(IFS='|'; echo "${forbidden[*]}"))/"
  if hits=$(grep -rnE "$pattern" "$layer" --include='*.hpp' --include='*.cpp' --include='*.h' --include='*.inl'); then
    echo "check-layers: $layer/ includes a later layer or a non-library folder:" >&2
    echo "$hits" >&2
    status=1
  fi
done

if [ "$status" -eq 0 ]; then
  echo "check-layers: include direction holds (${LAYERS[*]})"
fi
exit "$status"
