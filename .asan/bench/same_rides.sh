#!/bin/sh
# Rides every recorded input script (tests/app/data) headless with two builds of the game and
# compares their JSON reports byte for byte: a change meant to leave the simulation alone must
# leave every report identical.
#   bench/same_rides.sh BASELINE_STUNTBIKE NEW_STUNTBIKE [FRAMES]
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 BASELINE_STUNTBIKE NEW_STUNTBIKE [FRAMES]" >&2
    exit 2
fi
old=$1 new=$2 frames=${3:-2500}
scripts=$(cd "$(dirname "$0")/../tests/app/data" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
differ=0
for script in "$scripts"/*.txt; do
    name=$(basename "$script" .txt)
    [ "$name" = malformed ] && continue
    for side in old new; do
        eval exe=\$$side
        "$exe" --headless --frames "$frames" --frame-time 0.02 --seed 1 \
            --data-dir "$work/$side-$name" --input "$script" \
            --report "$work/$side-$name.json" >/dev/null 2>&1
    done
    # The start line names the build's own assets folder.
    for side in old new; do
        sed 's/ (assets in [^)]*)//' "$work/$side-$name.json" >"$work/$side-$name.cmp"
    done
    if cmp -s "$work/old-$name.cmp" "$work/new-$name.cmp"; then
        echo "same      $name"
    else
        echo "DIFFERENT $name"
        differ=1
    fi
done
exit $differ
