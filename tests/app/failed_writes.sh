#!/bin/sh
# An output that cannot be written (here a full disk, /dev/full) is a failure that names the
# file, never a silent success.
# Usage: failed_writes.sh STUNTBIKE WORK_DIR
set -u
exe="$1"; work="$2"
rm -rf "$work"
failed=0
fails() {
  err=$(timeout 60 "$exe" --data-dir "$work" "$@" 2>&1 >/dev/null)
  code=$?
  if [ "$code" -eq 0 ] || ! printf '%s\n' "$err" | grep -q '^stuntbike: .*/dev/full'; then
    echo "a failed write went unreported (exit $code): $*"
    failed=1
  fi
}
fails --headless --frames 5 --report /dev/full
fails --headless --frames 5 --log /dev/full
fails --headless --frames 5 --record-audio /dev/full
# A picture needs a window; where none can be made the game says so itself (exit 2).
err=$(SDL_VIDEODRIVER=offscreen timeout 60 "$exe" --data-dir "$work" --screenshot /dev/full \
      --at-frame 1 2>&1 >/dev/null)
code=$?
if [ "$code" -ne 2 ] && { [ "$code" -eq 0 ] || ! printf '%s\n' "$err" | grep -q '^stuntbike: .*/dev/full'; }; then
  echo "a failed screenshot went unreported (exit $code)"
  failed=1
fi
exit $failed
