#!/usr/bin/env bash
# Installs the built game into a temporary prefix, checks its layout, moves the installed tree
# somewhere else and runs the installed game headless from an unrelated folder: it must find its
# assets inside the tree and dump a sensible state. A lone copy of the executable, with no assets
# anywhere near it, must say so and stop with status 1. (The Debian package, laid out as Debian
# lays out games, has tests of its own in tests/package.)
#
# Usage: installed_game.sh CMAKE BUILD_DIR
set -euo pipefail

cmake=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

"$cmake" --install "$build" --prefix "$work/first" >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install"; }
id=org.example.RoachReveal
for f in bin/roach-reveal share/roach-reveal/scenes/Intro.json share/roach-reveal/fonts/DejaVuSans.ttf \
  share/doc/roach-reveal/LICENSE share/doc/roach-reveal/CREDITS.md share/man/man6/roach-reveal.6 \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg; do
  [ -f "$work/first/$f" ] || fail "the installed tree has no $f"
done
for size in 16 32 48 64 128 256 512; do
  [ -f "$work/first/share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no $size px icon"
done
links=$(find "$work/first" -type l)
[ -z "$links" ] || fail "the installed tree holds links: $links"
# Sources and what only the asset generators read stay out of the game's data.
stray=$(cd "$work/first/share/roach-reveal" &&
  find . -name src -o -name icons -o -name 'LeagueSpartan*' -o -name CREDITS.md)
[ -z "$stray" ] || fail "the installed assets hold $stray"

# Moved as an unpacked archive would be: nothing may point back at the first place or the build.
mv "$work/first" "$work/moved"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
"$work/moved/bin/roach-reveal" --headless --frames 5 --data-dir "$work/data" --dump - \
  >"$work/dump.json" 2>"$work/err.txt" || { cat "$work/err.txt"; fail "the installed game's run"; }
python3 - "$work/dump.json" <<'PY' || fail "the installed game's dump"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["frame"] == 5, d["frame"]
assert d["active_scene"] == "Intro", d["active_scene"]
assert d["loaded_scenes"] == ["Intro"], d["loaded_scenes"]
# The title's buttons show pictures that were read from the installed assets.
sprites = {name: b["sprite"] for name, b in d["buttons"].items()}
assert sprites and all(sprites.values()), sprites
assert not [line for line in d["log"] if "cannot" in line.lower()], d["log"]
PY

cp "$work/moved/bin/roach-reveal" "$work/elsewhere/lone"
status=0
"$work/elsewhere/lone" --headless --frames 1 --data-dir "$work/data" >/dev/null 2>"$work/err.txt" ||
  status=$?
[ "$status" -eq 1 ] || fail "a lone executable ended with status $status, not 1"
grep -q -- "--assets DIR" "$work/err.txt" || { cat "$work/err.txt"; fail "no message on missing assets"; }
"$work/elsewhere/lone" --headless --frames 1 --data-dir "$work/data" \
  --assets "$work/moved/share/roach-reveal" >/dev/null 2>"$work/err.txt" ||
  { cat "$work/err.txt"; fail "--assets did not serve the lone executable"; }
echo "PASSED"
