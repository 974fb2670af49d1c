#!/bin/sh
# Pictures of every shipped level for review: the side-on overview, a screenshot of its start
# and one from the middle of an autopilot ride.
#   scripts/level-pictures.sh OUT_DIR [GAME]   (GAME defaults to build/app/stuntbike)
set -eu
out="${1:?usage: scripts/level-pictures.sh OUT_DIR [GAME]}"
game="${2:-build/app/stuntbike}"
cd "$(dirname "$0")/.."
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
for file in assets/levels/*/*.tmj; do
  env_name="$(basename "$(dirname "$file")")"
  n="$(basename "$file" .tmj)"
  level="$env_name:$(echo "$n" | sed 's/^0*//')"
  "$game" --level-picture "$file" "$out/$env_name-$n-overview.png"
  SDL_VIDEODRIVER=offscreen "$game" --data-dir "$data" --level "$level" --frame-time 0.02 \
    --screenshot "$out/$env_name-$n-start.png" --at-frame 150 >/dev/null 2>&1
  SDL_VIDEODRIVER=offscreen "$game" --data-dir "$data" --level "$level" --frame-time 0.02 \
    --autopilot --screenshot "$out/$env_name-$n-middle.png" --at-frame 1500 >/dev/null 2>&1
  echo "$level: $out/$env_name-$n-{overview,start,middle}.png"
done
