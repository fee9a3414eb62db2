#!/usr/bin/env bash
# Plays the game in a real window on a virtual X display: waits for the window, clicks PLAY on the
# title screen with synthetic mouse events, and checks that the game went on to the stage select
# and that the last frame it drew is a picture, not a blank.
#
# Usage: window_smoke.sh GAME PNG_CHECK
#   GAME       the roach-reveal executable
#   PNG_CHECK  the png_check helper built beside it
# Exit status: 0 passed, 1 failed, 77 skipped because no Xvfb is installed.
set -euo pipefail

game=$1
png_check=$2
frames=800         # twenty seconds of play bound the run
wait_window=30     # seconds to wait for the window to show
wait_exit=120      # seconds to wait for the run to end after the click

source "$(dirname "$0")/virtual_display.sh"
need_xdotool

"$game" --ads off --data-dir "$work/data" --frames "$frames" --dump "$work/dump.json" \
  --screenshot "$work/shot.png" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

find_window "$wait_window"
# PLAY sits at the middle of the screen's width, 600 of its 1280 units from the top (the title
# scene's layout).
echo "window $window: ${w} x ${h}, screen ${sw} x ${sh}, clicking PLAY at ($(screen_point 360 600))"

# The engine logs the window's line once it runs; then the title scene loads and ticks.
wait_log '^Window: ' "$wait_window"
# The window carries the game's own icon (xprop, where installed, reads it from the X server).
# The icon may reach the server a little after the window's log line: it is looked for a while.
if command -v xprop >/dev/null; then
  has_icon=no
  for _ in $(seq 100); do
    if xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (64 x 64)'; then
      has_icon=yes
      break
    fi
    sleep 0.1
  done
  [ "$has_icon" = yes ] || fail "the window has no 64 x 64 icon of the game's"
fi
# A loaded machine may still be starting the title scene when the first click comes, so the
# click is repeated until the title's controller goes ("Destroy" in the log: the switch to the
# stage select is done), and never after that.
sleep 1.5
for attempt in $(seq 5); do
  click_at 360 600
  for _ in $(seq 20); do
    grep -q '^Destroy$' "$work/game.err" && break 2
    kill -0 "$game_pid" 2>/dev/null || break 2
    sleep 0.1
  done
  echo "no scene switch yet after click $attempt"
done

# The run ends by itself after its frames.
wait_game_end "$wait_exit" "after the click"

[[ -s $work/dump.json ]] || fail "the game wrote no dump"
grep -q '"active_scene": "Stage"' "$work/dump.json" ||
  fail "the click did not lead to the stage select: $(grep '"active_scene"' "$work/dump.json")"
"$png_check" "$work/shot.png" "${sw}x${sh}" || fail "the last frame is blank or of the wrong size"
echo "PASSED: the window went from Intro to Stage and drew it"
