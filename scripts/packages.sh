# Sourced by the set-up scripts: need_packages installs the Debian packages
# given when any is missing, non-interactively, with sudo when not root.
# `as_root` is the prefix for commands that need root; apt's lists are
# updated once per run.

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
apt_updated=

need_packages() {
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  if [ ${#as_root[@]} -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
    echo "Not root and sudo is not available. Ask an administrator to run, as root:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  if [ -z "$apt_updated" ]; then
    "${as_root[@]}" apt-get update -q
    apt_updated=1
  fi
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}
