#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run,
# when it is missing. Non-interactive; uses sudo when not run as root.
set -euo pipefail

packages=(
  g++
  cmake
  ninja-build
  libgtest-dev
  libbenchmark-dev
  qt6-base-dev
  qt6-translations-l10n
  fonts-liberation
  xvfb
  xauth
  xdotool
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Not root and sudo is not available: install ${missing[*]} as root." >&2
    exit 1
  fi
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
