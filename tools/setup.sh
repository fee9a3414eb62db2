# Shared by ./play and ./check: installs the missing packages of tools/packages.txt.
# Sourced, not run.
rr_install_packages() {
  local root list missing=()
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  mapfile -t list < <(grep -v -E '^\s*(#|$)' "$root/tools/packages.txt")
  for p in "${list[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" || return 1
}
