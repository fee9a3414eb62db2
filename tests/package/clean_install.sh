#!/usr/bin/env bash
# Installs the Debian package into a minimal Debian tree, as a player on a fresh system would get
# it: `apt-get install ./roach-reveal_*.deb` from the archives this machine uses, the game run
# headless by a player from its installed path (it must play exactly as the game of the build
# does), then the package purged with the dependencies it brought: nothing may be left but the
# player's saves.
#
# The tree is made once with debootstrap (minbase: Debian's essential packages and apt) under
# TREES_DIR and reused; each run works on a copy of it. Needs root (debootstrap, chroot): without,
# it says so and is skipped.
#
# Usage: clean_install.sh PACKAGE_DIR TREES_DIR GAME
set -euo pipefail

packages=$(realpath "$1")
trees=$(realpath -m "$2")
game=$(realpath "$3")
fail() {
  echo "FAILED: $*"
  exit 1
}
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: making and entering a Debian tree (debootstrap, chroot) needs root"
  exit 77
fi
command -v debootstrap >/dev/null ||
  fail "debootstrap is not installed (tools/packages-check.txt lists it)"
deb=$(ls "$packages"/roach-reveal_*_"$(dpkg --print-architecture)".deb) ||
  fail "no package in $packages"
deb_name=$(basename "$deb")

# The tree: Debian's release of this machine, from the first archive that apt here takes it from.
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
archives=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
  'Identifier: Packages' | sort -u)
mirror=$(awk -v suite="$suite" '$2 == suite { print $1; exit }' <<<"$archives")
[ -n "$mirror" ] || fail "apt has no archive of $suite"
made_with="debootstrap --variant=minbase $suite $mirror"
pristine="$trees/$suite-minbase"
mkdir -p "$trees"
exec 9>"$trees/.lock"
flock 9
if [ "$(cat "$pristine/.made-with" 2>/dev/null)" != "$made_with" ]; then
  rm -rf --one-file-system "$pristine" "$pristine.new"
  start=$(date +%s)
  debootstrap --variant=minbase "$suite" "$pristine.new" "$mirror" >"$trees/debootstrap.log" 2>&1 ||
    { tail -n 30 "$trees/debootstrap.log"; fail "debootstrap"; }
  echo "$made_with" >"$pristine.new/.made-with"
  mv "$pristine.new" "$pristine"
  echo "debootstrap: the tree made in $(($(date +%s) - start)) s ($(du -sh "$pristine" | cut -f1))"
else
  echo "debootstrap: the tree of an earlier run reused ($pristine)"
fi

work=$packages/clean-install
root=$work/root
unmount() { if mountpoint -q "$root/proc"; then umount "$root/proc"; fi; }
unmount 2>/dev/null || true
rm -rf --one-file-system "$work"
mkdir -p "$work"
cp -a "$pristine" "$root"
flock -u 9
trap 'unmount' EXIT
mount -t proc proc "$root/proc"
in_tree() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"
}

# The archives of this machine, with its apt settings on dates (a mirror may serve an archive
# whose Release file has outlived its Valid-Until).
awk '{ print "deb " $1 " " $2 " " $3 }' <<<"$archives" >"$root/etc/apt/sources.list"
for option in Acquire::Check-Valid-Until Acquire::Check-Date; do
  value=""
  eval "$(apt-config shell value "$option")"
  [ -z "$value" ] || echo "$option \"$value\";" >>"$root/etc/apt/apt.conf.d/50archive-dates"
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_tree apt-get update -qq >"$work/update.log" 2>&1 ||
  { cat "$work/update.log"; fail "apt-get update"; }

# Every path of the tree but apt's and dpkg's own records, the logs, the run-time and temporary
# folders, and the backups that the account tools leave when a dependency adds a system user.
paths() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./run -o -path ./tmp -o -path ./var/tmp \
    -o -path ./var/log -o -path ./var/lib/dpkg -o -path ./var/lib/apt -o -path ./var/cache/apt \
    -o -path ./var/cache/debconf -o -path ./var/cache/ldconfig -o -regex '\./etc/g?shadow-' \
    -o -regex '\./etc/\(passwd\|group\)-' \) -prune -o -print | sort)
}
paths >"$work/before.txt"

echo "== apt-get install ./$deb_name"
cp "$deb" "$root/tmp/"
chmod 644 "$root/tmp/$deb_name"
start=$(date +%s)
in_tree sh -c "cd /tmp && apt-get install -y ./$deb_name" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "apt-get install"; }
# What apt brought: the package and its dependencies (with their recommendations, as by default).
awk '/^The following NEW/ { show = 1; print; next } /^[^ ]/ { show = 0 } show' "$work/install.log"
grep -E '^(After this operation|Setting up roach-reveal)' "$work/install.log"
echo "installed in $(($(date +%s) - start)) s"
in_tree dpkg -L roach-reveal >"$work/files.txt"
grep -qx /usr/games/roach-reveal "$work/files.txt" ||
  fail "the package has no /usr/games/roach-reveal"
in_tree test -f /usr/share/games/roach-reveal/fonts/DejaVuSans.ttf ||
  fail "the link to DejaVu Sans leads nowhere in the installed system"

# A player (no account needed: a user id and a home) plays stage 1 with the built-in player,
# with the default save folder; the run's dump and last frame must be those of the build's game.
home=$root/home/player
mkdir -p "$home/run" "$work/build-run"
printf '0 click BUTTON_PLAY\n2 click BUTTON_STAGE_1\n' >"$home/run/input.txt"
cp "$home/run/input.txt" "$work/build-run/"
chown -R 1000:1000 "$home"
run=(--headless --autoplay --frames 600 --input input.txt --dump dump.json --screenshot frame.png)
chroot --userspec=1000:1000 "$root" env -i HOME=/home/player SDL_VIDEODRIVER=dummy \
  SDL_AUDIODRIVER=dummy sh -c 'cd /home/player/run && exec /usr/games/roach-reveal "$@"' \
  roach-reveal "${run[@]}" >"$work/run.log" 2>&1 ||
  { cat "$work/run.log"; fail "the installed game's run"; }
saves=home/player/.local/share/RoachReveal/roach-reveal
[ -f "$root/$saves/settings.db" ] || fail "no saves in /$saves"
(cd "$work/build-run" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" "${run[@]}" \
  --data-dir data >run.log 2>&1) || { cat "$work/build-run/run.log"; fail "the build's run"; }
for f in dump.json frame.png; do
  cmp -s "$home/run/$f" "$work/build-run/$f" ||
    fail "the installed game's $f differs from the build's"
done
echo "the installed game played 600 frames of stage 1 as the build's game does"
rm -rf "$home/run"

echo "== apt-get purge roach-reveal; apt-get autoremove --purge"
{ in_tree apt-get purge -y roach-reveal && in_tree apt-get autoremove --purge -y; } \
  >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "the removal"; }
awk '/^The following packages will be REMOVED/ { show = 1; print; next } /^[^ ]/ { show = 0 }
  show' "$work/remove.log"
grep -E '^(After this operation|Purging configuration files for roach-reveal)' "$work/remove.log"
status=$(in_tree dpkg-query -W -f='${db:Status-Status}' roach-reveal 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "roach-reveal is still $status"
paths >"$work/after.txt"
# The folders down to the saves, and the saves.
own_saves="\./home(/player(/\.local(/share(/RoachReveal)?)?)?)?|\./$saves(/.*)?"
left=$(comm -13 "$work/before.txt" "$work/after.txt" | grep -v -x -E "$own_saves" || true)
gone=$(comm -23 "$work/before.txt" "$work/after.txt")
[ -z "$left" ] || fail "left after the removal: $left"
[ -z "$gone" ] || fail "gone after the removal: $gone"
echo "left after the removal, the player's saves only:"
(cd "$root" && find "$saves" -type f)
echo "PASSED"
