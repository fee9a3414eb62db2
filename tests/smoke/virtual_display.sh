# Shared by the window tests: a virtual X display of their own, a work folder, and the clean-up
# that ends the game and the display however the test ends. Sourced, not run; the test sets
# game_pid once it has started the game.
#
# After sourcing: $work is a fresh folder; DISPLAY names the virtual display; fail MESSAGE prints
# the message with the tails of the game's and the display's output and exits 1.

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed (tools/packages.txt lists it)"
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
