#!/bin/sh
# Every way a run can end keeps the stored progress: a first run counts one launch, and each
# run below (which ends before or without its first frame) must leave that count stored.
# Usage: exits_keep_progress.sh STUNTBIKE DATA_DIR
set -u
exe="$1"; data="$2"
rm -rf "$data"
"$exe" --headless --frames 5 --data-dir "$data" 2>/dev/null || exit 1
check() {
  if ! "$exe" --data-dir "$data" --print-pref prefsData | grep -q '"session_Count":1,'; then
    echo "stored progress lost after: $*"
    exit 1
  fi
}
check "the first run"
"$exe" --headless --frames 0 --data-dir "$data" 2>/dev/null; check --frames 0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$exe" --frames 5 --data-dir "$data" \
  2>/dev/null; check "no display"
SDL_VIDEODRIVER=bogus "$exe" --frames 5 --data-dir "$data" 2>/dev/null; check "a bad video driver"
"$exe" --data-dir "$data" --print-pref "" >/dev/null 2>&1; check '--print-pref ""'
exit 0
