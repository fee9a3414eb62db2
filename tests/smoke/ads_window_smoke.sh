#!/usr/bin/env bash
# The title screen in a real window on a virtual X display, with the ads a window has by default:
# waits for the interstitial card, clicks its close button at the top left until the card closes
# (a click before the button works does nothing), then quits with Escape, and checks that the
# sound switch came back on and that the last frame, the title with its banner, is a picture.
#
# Usage: ads_window_smoke.sh GAME PNG_CHECK
# Exit status: 0 passed, 1 failed, 77 skipped because no Xvfb is installed.
set -euo pipefail

game=$1
png_check=$2
wait_window=30   # seconds to wait for the window, and for the card to open
wait_close=60    # seconds of clicks on the close button before giving up

source "$(dirname "$0")/virtual_display.sh"
command -v xdotool >/dev/null 2>&1 || { echo "FAILED: xdotool is not installed"; exit 1; }
# Waits until the game's log (echoed on its standard error) holds a line.
wait_line() {
  local line=$1 seconds=$2
  for _ in $(seq $((seconds * 10))); do
    grep -qx "$line" "$work/game.err" && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before \"$line\""
    sleep 0.1
  done
  fail "no \"$line\" within ${seconds} s"
}
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}


"$game" --data-dir "$work/data" --dump "$work/dump.json" --screenshot "$work/shot.png" \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

window=""
for _ in $(seq $((wait_window * 10))); do
  window=$(xdotool search --onlyvisible --name '^Roach Reveal$' 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
  sleep 0.1
done
[[ -n $window ]] || fail "no window titled \"Roach Reveal\" within ${wait_window} s"

# AD_CLOSE sits 72 of the screen's 720 x 1280 units in from its top-left corner; the screen is the
# largest 9:16 rectangle centred in the window.
eval "$(xdotool getwindowgeometry --shell "$window")"
w=$WIDTH h=$HEIGHT
if ((w * 16 <= h * 9)); then sh=$((w * 16 / 9)) sw=$w; else sw=$((h * 9 / 16)) sh=$h; fi
x=$(((w - sw) / 2 + sw * 72 / 720))
y=$(((h - sh) / 2 + sh * 72 / 1280))

wait_line InterstitialOpened "$wait_window"
# The first click comes before the button works, and must do nothing; later ones close the card.
closed=""
for _ in $(seq $((wait_close * 2))); do
  click "$x" "$y"
  sleep 0.3
  if grep -qx InterstitialClosed "$work/game.err"; then closed=1; break; fi
done
[[ -n $closed ]] || fail "the interstitial card did not close within ${wait_close} s of clicks"
sleep 1
xdotool key --window "$window" Escape  # the title quits on the back key

for _ in $(seq 600); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not quit on Escape"
status=0
wait "$game_pid" || status=$?
game_pid=""
((status == 0)) || fail "the game exited with status $status"

grep -q '"SOUND": 1' "$work/dump.json" || fail "the sound switch did not come back on"
grep -q '"interstitial closed"' "$work/dump.json" || fail "the dump's ads log has no closed interstitial"
"$png_check" "$work/shot.png" "${sw}x${sh}" || fail "the last frame is blank or of the wrong size"
echo "PASSED: the interstitial card closed by a click and the sound came back"
