#!/usr/bin/env bash
# Records a run played in a real window on a virtual X display (PLAY, stage 1, a drag across the
# field, with synthetic mouse events), replays the recording headless with no other option, and
# checks that the replay ends in the same state: the two dumps agree but for the device lines of
# the log (window, audio, input devices) and the channels playing at the end.
#
# Usage: window_replay.sh GAME PYTHON
#   GAME    the roach-reveal executable
#   PYTHON  a Python 3 interpreter, to compare the dumps
# Exit status: 0 passed, 1 failed, 77 skipped because no Xvfb is installed.
set -euo pipefail

game=$1
python=$2
frames=800       # twenty seconds of play bound the window run
wait_window=30   # seconds to wait for the window to show
wait_exit=180    # seconds to wait for the run to end after the drag

source "$(dirname "$0")/virtual_display.sh"
need_xdotool

# The window run: SDL's audio (the dummy device where there is no sound card), a real clock and a
# seed of the moment.
"$game" --data-dir "$work/data" --frames "$frames" --record "$work/run.rec" \
  --dump "$work/window.json" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

find_window "$wait_window"
wait_log '^Window: ' "$wait_window"
sleep 1.5

click_at 360 600   # PLAY on the title
sleep 1.5
click_at 250 380   # stage 1 on the stage select
sleep 2
move_to 360 1000   # a drag over the field, firing while held
sleep 0.2
xdotool mousedown 1
for k in $(seq 0 40); do
  move_to $((200 + k * 37 % 320)) $((1000 - k * 53 % 500))
  sleep 0.1
done
xdotool mouseup 1
wait_game_end "$wait_exit" "after the drag"

grep -q ' down ' "$work/run.rec" || fail "the recording holds no press: the clicks missed the game"
grep -q ' step ' "$work/run.rec" || fail "the recording gives no clock step of the window run"

# The replay: headless, the recording alone.
status=0
"$game" --headless --input "$work/run.rec" --dump "$work/replay.json" >/dev/null \
  2>"$work/replay.err" || status=$?
((status == 0)) || fail "the replay exited with status $status"

"$python" - "$work/window.json" "$work/replay.json" <<'PY' || fail "the replay's dump differs"
import json, re, sys
device = re.compile(r"^(Window|Audio|Input): ")
def observed(path):
    d = json.load(open(path))
    d.pop("playing")
    d["log"] = [line for line in d["log"] if not device.match(line)]
    return d
window, replay = observed(sys.argv[1]), observed(sys.argv[2])
for key in sorted(set(window) | set(replay)):
    if window.get(key) != replay.get(key):
        print(f"{key}:\n  window: {window.get(key)}\n  replay: {replay.get(key)}")
print(f"window run and replay: frame {window['frame']}, scene {window['active_scene']}")
sys.exit(window != replay)
PY
echo "PASSED: the window run replayed headless to the same dump"
