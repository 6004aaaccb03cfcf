#!/usr/bin/env bash
# Checks the include direction between layers: a library folder may include
# only itself and the folders before it in LAYERS (docs/ARCHITECTURE.md).
# Library code never includes app/, tests/, bench/ or fuzz/. gameplay/ and
# meta/ are one level: the hero equips items and cages drop keys, while the
# meta-game hears kills and level events, so each may include the other.
#
#   scripts/check-layers.sh        exits 1 and lists each offending line
set -euo pipefail
cd "$(dirname "$0")/.."

LAYERS=(engine platform framework binding gameplay meta integrations debug)
# Layers that may include each other: "a b" pairs.
PEERS=("gameplay meta")
OUTSIDE=(app tests bench fuzz)

status=0
for i in "${!LAYERS[@]}"; do
  layer="${LAYERS[$i]}"
  [ -d "$layer" ] || continue
  forbidden=("${OUTSIDE[@]}")
  for ((j = i + 1; j < ${#LAYERS[@]}; j++)); do
    peer=0
    for pair in "${PEERS[@]}"; do
      [ "$pair" = "$layer ${LAYERS[$j]}" ] && peer=1
    done
    [ "$peer" -eq 1 ] || forbidden+=("${LAYERS[$j]}")
  done
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($(IFS='|'; echo "${forbidden[*]}"))/"
  if hits=$(grep -rnE "$pattern" "$layer" --include='*.hpp' --include='*.cpp' --include='*.h' --include='*.inl'); then
    echo "check-layers: $layer/ includes a later layer or a non-library folder:" >&2
    echo "$hits" >&2
    status=1
  fi
done

# engine/internal/ holds entry points only the engine calls: nothing else
# includes it (the engine's own tests may).
internal='^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine/internal/'
for folder in "${LAYERS[@]:1}" "${OUTSIDE[@]}"; do
  [ -d "$folder" ] || continue
  if hits=$(grep -rnE "$internal" "$folder" --include='*.hpp' --include='*.cpp' --include='*.h' --include='*.inl' |
    grep -v '^tests/engine/'); then
    echo "check-layers: $folder/ includes the engine's internal headers:" >&2
    echo "$hits" >&2
    status=1
  fi
done

if [ "$status" -eq 0 ]; then
  echo "check-layers: include direction holds (${LAYERS[*]})"
fi
exit "$status"
