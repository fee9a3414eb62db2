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
need_xdotool

"$game" --data-dir "$work/data" --dump "$work/dump.json" --screenshot "$work/shot.png" \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

find_window "$wait_window"
wait_log '^InterstitialOpened$' "$wait_window"
# AD_CLOSE sits 72 of the screen's 720 x 1280 units in from its top-left corner. The first click
# comes before the button works, and must do nothing; later ones close the card.
closed=""
for _ in $(seq $((wait_close * 2))); do
  click_at 72 72
  sleep 0.1
  if grep -qx InterstitialClosed "$work/game.err"; then closed=1; break; fi
done
[[ -n $closed ]] || fail "the interstitial card did not close within ${wait_close} s of clicks"
sleep 1
xdotool key --window "$window" Escape  # the title quits on the back key
wait_game_end 60 "after Escape, which quits on the title"

grep -q '"SOUND": 1' "$work/dump.json" || fail "the sound switch did not come back on"
grep -q '"interstitial closed"' "$work/dump.json" || fail "the dump's ads log has no closed interstitial"
"$png_check" "$work/shot.png" "${sw}x${sh}" || fail "the last frame is blank or of the wrong size"
echo "PASSED: the interstitial card closed by a click and the sound came back"
