# Shared by the window tests: a virtual X display of their own, a work folder, and the clean-up
# that ends the game and the display however the test ends. Sourced, not run; the test sets
# game_pid once it has started the game.
#
# After sourcing: $work is a fresh folder; DISPLAY names the virtual display; fail MESSAGE prints
# the message with the tails of the game's and the display's output and exits 1. The functions
# below find the game's window, click points of its screen, and wait on its log and its end; the
# game's log is its standard error, in $work/game.err.

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed (tools/packages-check.txt lists it)"
  exit 77
fi

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
# Ends a process of ours: politely, then for certain, so that the test never hangs.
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
  for f in game.out game.err replay.err xvfb.err; do
    [[ -s $work/$f ]] && { echo "--- $f"; tail -n 40 "$work/$f"; }
  done
  exit 1
}

# Xvfb picks a free display number and writes it to descriptor 3, so parallel runs do not clash.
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
# In a sanitizer build: the X libraries that SDL loads and unloads again leave a few small
# allocations behind, which cannot be told apart from ours once unloaded. Memory errors are still
# caught here; leaks are checked by the headless runs.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# The tests that drive the window with synthetic mouse events need xdotool.
need_xdotool() {
  command -v xdotool >/dev/null 2>&1 ||
    { echo "FAILED: xdotool is not installed (tools/packages-check.txt lists it)"; exit 1; }
}

# Waits up to SECONDS for the game's window, found by its title, the game's name. Sets $window,
# the window's size $w x $h, and $sw x $sh, the screen in it: the largest 9:16 rectangle, centred.
find_window() {
  local seconds=$1
  window=""
  for _ in $(seq $((seconds * 10))); do
    window=$(xdotool search --onlyvisible --name '^Roach Reveal$' 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
    sleep 0.1
  done
  [[ -n $window ]] || fail "no window titled \"Roach Reveal\" within ${seconds} s"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  w=$WIDTH h=$HEIGHT
  if ((w * 16 <= h * 9)); then sh=$((w * 16 / 9)) sw=$w; else sw=$((h * 9 / 16)) sh=$h; fi
}

# The window's pixel of a point of the 720 x 1280 canvas, x from the left and y from the top.
screen_point() { echo $(((w - sw) / 2 + sw * $1 / 720)) $(((h - sh) / 2 + sh * $2 / 1280)); }
# Moves the pointer to a point of the canvas.
move_to() { xdotool mousemove --window "$window" $(screen_point "$1" "$2"); }
# A click of the left button at a point of the canvas.
click_at() {
  move_to "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
}

# Waits up to SECONDS until a line of the game's log matches the extended regular expression.
wait_log() {
  local pattern=$1 seconds=$2
  for _ in $(seq $((seconds * 10))); do
    grep -qE "$pattern" "$work/game.err" && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before a log line like \"$pattern\""
    sleep 0.1
  done
  fail "no log line like \"$pattern\" within ${seconds} s"
}

# Waits up to SECONDS for the game to end, and fails unless it exited with status 0. WHY says what
# it was waiting for, for the message.
wait_game_end() {
  local seconds=$1 why=$2 status=0
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game was still running ${seconds} s $why"
  wait "$game_pid" || status=$?
  game_pid=""
  ((status == 0)) || fail "the game exited with status $status"
}
