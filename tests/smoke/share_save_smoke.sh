#!/usr/bin/env bash
# The share screen's SAVE in a real window on a virtual X display: the input script clicks SAVE,
# and the picture must arrive in the --pictures-dir folder as a drawn frame of the screen's size,
# with the two buttons back once the save is over.
#
# Usage: share_save_smoke.sh GAME PNG_CHECK [KEEP_DIR]
#   GAME       the roach-reveal executable
#   PNG_CHECK  the png_check helper built beside it
#   KEEP_DIR   optional: a folder to copy the saved picture and the last frame into
# Exit status: 0 passed, 1 failed, 77 skipped because no Xvfb is installed.
set -euo pipefail

game=$1
png_check=$2
keep=${3:-}
frames=240  # six seconds: the save, its second with hidden buttons, and some walking

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed (tools/packages.txt lists it)"
  exit 77
fi

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
stop() {
  local pid=$1
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  stop "$game_pid"
  stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  for f in game.out game.err xvfb.err; do
    [[ -s $work/$f ]] && { echo "--- $f"; tail -n 40 "$work/$f"; }
  done
  exit 1
}

Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
  sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb reported no display"
export DISPLAY=":$(head -n 1 "$work/display")"
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The X libraries leave allocations behind that cannot be told from ours (see window_smoke.sh).
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

echo "40 click BUTTON_SAVE" >"$work/save.txt"
# A window of 450 x 800 holds a screen of exactly that size.
timeout 120 "$game" --scene Share --size 450x800 --frames "$frames" --data-dir "$work/data" \
  --pictures-dir "$work/pictures" --input "$work/save.txt" --dump "$work/dump.json" \
  --screenshot "$work/last.png" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
status=0
wait "$game_pid" || status=$?
game_pid=""
((status == 0)) || fail "the game exited with status $status"

shopt -s nullglob
saved=("$work"/pictures/screenshot_*.png)
((${#saved[@]} == 1)) || fail "expected one saved picture, found ${#saved[@]}"
"$png_check" "${saved[0]}" 450x800 || fail "the saved picture is blank or of the wrong size"
# The dump lists each object's keys in order, "active" first.
grep -A1 '"BUTTON_SAVE": {' "$work/dump.json" | grep -q '"active": true' ||
  fail "the save button did not come back"
if grep -q 'ScreenCaptureScript' "$work/game.err"; then fail "the save logged a failure"; fi
if [[ -n $keep ]]; then
  mkdir -p "$keep"
  cp "${saved[0]}" "$keep/saved.png"
  cp "$work/last.png" "$keep/last.png"
fi
echo "PASSED: SAVE in a window put $(basename "${saved[0]}") into the pictures folder"
