#!/usr/bin/env bash
# The share screen's SAVE in a real window on a virtual X display: the input script clicks SAVE,
# and the picture must arrive in the --pictures-dir folder as a drawn frame of the game's screen,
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

source "$(dirname "$0")/virtual_display.sh"

echo "40 click BUTTON_SAVE" >"$work/save.txt"
# A window of 450 x 800, with the ads a window has: the saved picture is still the game's own
# 720 x 1280 screen, without the banner.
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
"$png_check" "${saved[0]}" 720x1280 || fail "the saved picture is blank or of the wrong size"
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
