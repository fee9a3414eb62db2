#!/usr/bin/env bash
# Builds the Debian package as Debian builds it, from a clean copy of the source (its tracked and
# new files, none of its build folders): the source package with dpkg-source, then the binary one
# with `dpkg-buildpackage -us -uc -b`. Fails on any lintian error or warning (its informational and
# pedantic lines are shown), on a layout other than Debian's for games, on hardening that the build
# flags did not reach, and on a desktop entry or AppStream metadata that its validator refuses.
# Leaves the package in WORK_DIR for the clean-system install test.
#
# Usage: debian_package.sh SOURCE_DIR WORK_DIR
set -euo pipefail

src=$(realpath "$1")
work=$(realpath -m "$2")
fail() {
  echo "FAILED: $*"
  exit 1
}
for tool in dpkg-buildpackage dh lintian desktop-file-validate appstreamcli readelf; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/packages-check.txt lists it)"
done
seconds() { echo $(($(date +%s) - $1)); }

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
tree="$work/roach-reveal-$version"
rm -rf "$work"
mkdir -p "$tree"
# The checkout as it is now, uncommitted edits included, without what git ignores (build/).
if [ "$(git -C "$src" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$src" && pwd -P)" ]; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$tree"
else
  tar -C "$src" --exclude=./build -cf - . | tar -xf - -C "$tree"
fi

start=$(date +%s)
(cd "$tree" && dpkg-source --build . >"$work/source.log" 2>&1) ||
  { cat "$work/source.log"; fail "dpkg-source --build"; }
echo "source package: $(seconds "$start") s"
start=$(date +%s)
(cd "$tree" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)" \
  dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1) ||
  { tail -n 60 "$work/build.log"; fail "dpkg-buildpackage"; }
echo "binary package: $(seconds "$start") s"

deb=$(ls "$work"/roach-reveal_"$version"_*.deb)
echo "== dpkg -c $(basename "$deb")"
dpkg -c "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "== Depends: $depends"

start=$(date +%s)
echo "== lintian --pedantic --info (errors and warnings fail)"
status=0
lintian --pedantic --info --fail-on error,warning "$work/roach-reveal_$version.dsc" \
  "$work"/roach-reveal_"$version"_*.changes || status=$?
echo "lintian: $(seconds "$start") s"
[ "$status" -eq 0 ] || fail "lintian (status $status)"

# Debian's layout for games, the fonts as the package list says, and the desktop's files.
unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
id=org.example.RoachReveal
data=usr/share/games/roach-reveal
for f in usr/games/roach-reveal $data/scenes/Intro.json usr/share/man/man6/roach-reveal.6.gz \
  usr/share/doc/roach-reveal/copyright usr/share/doc/roach-reveal/changelog.gz \
  usr/share/doc/roach-reveal/CREDITS.md usr/share/applications/$id.desktop \
  usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg; do
  [ -f "$unpacked/$f" ] || fail "the package has no /$f"
done
for size in 16 32 48 64 128 256 512; do
  [ -f "$unpacked/usr/share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no $size px icon"
done
font=$(cd "$unpacked/$data/fonts" && realpath -m "$(readlink DejaVuSans.ttf)")
[ "$font" = "$(cd "$unpacked" && pwd -P)/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" ] ||
  fail "DejaVu Sans is not a link to fonts-dejavu-core's file"
grep -q fonts-dejavu-core <<<"$depends" || fail "no dependency on fonts-dejavu-core"
stray=$(find "$unpacked" -name 'LeagueSpartan*' -o -name 'DejaVuSans-LICENSE*' -o -path '*/src/*' \
  -o -path "*/$data/icons*" -o -name LICENSE)
[ -z "$stray" ] || fail "the package holds $stray"
[ ! -e "$unpacked/usr/bin" ] || fail "the package has /usr/bin; a game's binary goes to /usr/games"

# The flags of dpkg-buildflags (hardening=+all) reached the compiler and the linker.
# (Each readelf's output is read whole: a grep -q that stops early would fail the pipe.)
game="$unpacked/usr/games/roach-reveal"
header=$(readelf -h -l -d "$game")
symbols=$(readelf -W --dyn-syms "$game")
grep -q 'Type:.*DYN' <<<"$header" || fail "the game is not a position-independent executable"
grep -q GNU_RELRO <<<"$header" || fail "no read-only relocations"
grep -q 'FLAGS.*NOW' <<<"$header" || fail "no immediate binding"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"
grep -q '__[a-z]*_chk@' <<<"$symbols" || fail "no fortified functions"

echo "== desktop-file-validate, appstreamcli validate --pedantic"
desktop-file-validate "$unpacked/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --pedantic --no-net "$unpacked/usr/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli validate"
echo "PASSED"
