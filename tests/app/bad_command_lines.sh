#!/bin/sh
# Hostile and mistaken command lines: each is refused with exit code 2 and exactly one line on
# standard error, "stuntbike: ..." (never a crash, never a silent run).
# Usage: bad_command_lines.sh STUNTBIKE WORK_DIR
set -u
exe="$1"; work="$2"
rm -rf "$work"; mkdir -p "$work/folder"
printf '0.5 key \377\n' > "$work/bad-bytes.txt"
printf '0.5 key Bogus\n' > "$work/bad-key.txt"
failed=0
refuse() {
  err=$(timeout 60 "$exe" --data-dir "$work/data" "$@" 2>&1 >/dev/null)
  code=$?
  lines=$(printf '%s\n' "$err" | wc -l)
  case "$err" in
    stuntbike:*) prefixed=1 ;;
    *) prefixed=0 ;;
  esac
  if [ "$code" -ne 2 ] || [ "$lines" -ne 1 ] || [ "$prefixed" -ne 1 ]; then
    echo "not refused properly (exit $code): $* -> $err"
    failed=1
  fi
}
refuse --headless --scene 99999999999
refuse --headless --scene ''
refuse --headless --frames 99999999999999999999
refuse --headless --frames 1e20
refuse --headless --frames ''
refuse --headless --frames -3
refuse --headless --frame-time nan
refuse --headless --frame-time inf
refuse --headless --frame-time ''
refuse --headless --seed -1
refuse --headless --report ''
refuse --headless --report "$work/folder"
refuse --headless --report "$work/no/such/folder/r.json"
refuse --headless --log ''
refuse --headless --record-audio ''
refuse --screenshot ''
refuse --screenshot "$work/shot.png" --at-frame 10 --frames 5
refuse --at-frame 3
refuse --print-pref ''
refuse --data-dir ''
refuse --headless --input "$work/folder"
refuse --headless --input "$work/missing.txt"
refuse --headless --input "$work/bad-bytes.txt"
refuse --headless --input "$work/bad-key.txt"
refuse --size 10x10
refuse --headless --level desert:1 --mode 5
refuse --headless --level desert:1 --mode 0
refuse --headless --level desert:1 --mode ''
refuse --headless --mode 4
exit $failed
