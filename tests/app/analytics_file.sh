#!/bin/sh
# The analytics file never stops the game: one that cannot be written costs one log line, one
# that holds rubbish is added to, and the launch count and play time still reach a good one.
# Usage: analytics_file.sh STUNTBIKE WORK_DIR
set -u
exe="$1"; work="$2"
rm -rf "$work"
failed=0
ride() {  # ride DATA_DIR: 22 s headless from the splash, exit code checked
  timeout 120 "$exe" --headless --frames 1100 --frame-time 0.02 --data-dir "$1" \
    --log "$1.log" >/dev/null 2>&1
  code=$?
  if [ "$code" -ne 0 ]; then echo "the game stopped (exit $code) in $1"; failed=1; fi
}
# A folder where the file should be: it cannot be opened.
mkdir -p "$work/unwritable/analytics.jsonl"
ride "$work/unwritable"
n=$(grep -c '^Analytics: ' "$work/unwritable.log")
if [ "$n" -ne 1 ]; then echo "expected one analytics log line, got $n"; failed=1; fi
# Rubbish without a final newline: the new events are whole lines after it.
mkdir -p "$work/rubbish"
printf '\001\377 not json {"kind":' > "$work/rubbish/analytics.jsonl"
ride "$work/rubbish"
if grep -q '^Analytics: ' "$work/rubbish.log"; then echo "rubbish made a log line"; failed=1; fi
python3 - "$work/rubbish/analytics.jsonl" <<'PY' || failed=1
import json, sys
lines = open(sys.argv[1], 'rb').read().split(b'\n')
events = []
for line in lines[1:]:
    if line:
        events.append(json.loads(line)['name'])
for name in ('SessionCount1', 'PlayTime20'):
    if name not in events:
        print('missing', name, 'in', events)
        sys.exit(1)
PY
exit $failed
