#!/bin/sh
# A level of a downloadable place opened at launch: the first launch fetches its packs from the
# game's content folder and rides; the next launch finds them kept and rides the same even with
# nothing served; a kept pack damaged since is fetched again, and the ride is still the same. An
# address that serves nothing, on a fresh device, leaves no level and says why.
# Usage: content_kept.sh STUNTBIKE CONTENT_DIR WORK_DIR
set -u
exe="$1"; content="$2"; work="$3"
rm -rf "$work"
mkdir -p "$work"
failed=0
ride() {  # ride NAME [DATA_DIR]: lava level 1 by the autopilot, report NAME.json, log NAME.log
  dir="${2:-$work/data}"
  timeout 120 "$exe" --headless --level lava:1 --frames 1500 --frame-time 0.02 --autopilot \
    --data-dir "$dir" --report "$work/$1.json" --log "$work/$1.log" >/dev/null 2>&1
  code=$?
  if [ "$code" -ne 0 ]; then echo "the game stopped (exit $code) in $1"; failed=1; fi
}
same_ride() {  # same_ride A B: the two reports tell of the same ride
  python3 -c "
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
keys = ['won', 'final_position', 'final_speed', 'play_time', 'air_time', 'front_flips',
        'back_flips', 'crashes', 'collectables', 'contracts', 'stars']
diff = [k for k in keys if a.get(k) != b.get(k)]
assert not diff, 'the rides differ in %s' % diff
" "$work/$1.json" "$work/$2.json" || failed=1
}
ride first
# The next launch: the address serves nothing, the kept packs are enough.
offline='{"contentUrl": "file:///nonexistent-content"}'
echo "$offline" >"$work/data/service_settings.json"
ride kept
same_ride first kept
rm "$work/data/service_settings.json"
if ! cmp -s "$work/data/content/lava/01.tmj" "$content/lava/01.tmj"; then
  echo "the kept pack is not the served one"; failed=1
fi
printf 'damaged' >"$work/data/content/lava/01.tmj"
ride refetched
same_ride first refetched
if ! cmp -s "$work/data/content/lava/01.tmj" "$content/lava/01.tmj"; then
  echo "the damaged pack was not fetched again"; failed=1
fi
python3 -c "import json,sys; r=json.load(open(sys.argv[1])); assert r['won'], 'lava level 1 not won'" \
  "$work/first.json" || failed=1
# Nothing served: no level is built and the log says why.
mkdir -p "$work/offline"
echo "$offline" >"$work/offline/service_settings.json"
ride offline "$work/offline"
if ! grep -q 'The content catalogue at file:///nonexistent-content could not be read' "$work/offline.log"; then
  echo "no log line for the missing catalogue"; failed=1
fi
if grep -q '^Playing lava' "$work/offline.log"; then
  echo "a level was played without its content"; failed=1
fi
exit $failed
