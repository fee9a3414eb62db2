# Shared by ./play, ./check and tools/web/build: installs the missing packages of the lists named,
# tools/packages-NAME.txt (play: building and playing the game; web: the browser build; check:
# the tests and the Debian package). Sourced, not run.
#   rr_install_packages play [web] [check]
rr_install_packages() {
  local root name p missing=()
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  for name in "$@"; do
    [ -f "$root/tools/packages-$name.txt" ] || { echo "No package list $name" >&2; return 1; }
    while read -r p; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done < <(grep -v -E '^\s*(#|$)' "$root/tools/packages-$name.txt")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" || return 1
}
