#!/usr/bin/env bash
# Installs the Debian packages the project needs, when they are missing.
# Non-interactive; uses sudo when not run as root.
#   bash scripts/setup.sh run    what building and running the program needs
#   bash scripts/setup.sh test   that, and what the test suite needs (default)
#   bash scripts/setup.sh package  what building the Debian package needs
set -euo pipefail

profile=${1:-test}
run_packages=(
  g++
  cmake
  ninja-build
  qt6-base-dev
  qt6-qpa-plugins       # the X11 and Wayland platforms
  qt6-translations-l10n # the standard boxes and dialogs in Russian
  libqt6svg6            # the window icon is an SVG
  fonts-liberation      # the faces the window is laid out for
  fonts-dejavu-core     # a proportional sans face for menus and dialogs
)
package_packages=(
  help2man # manual pages from --help
  dpkg-dev # dpkg-shlibdeps, for the package's dependencies
  file     # cpack's DEB generator finds the programs to give dpkg-shlibdeps with it
)
test_packages=(
  libgtest-dev
  libbenchmark-dev
  xvfb xauth xdotool x11-utils # the program on a real X server
  help2man                     # manual pages from --help
  desktop-file-utils           # desktop-file-validate
  shared-mime-info             # update-mime-database
  dpkg-dev                     # dpkg-shlibdeps, for the package's dependencies
  lintian
  appstream                    # appstreamcli validate, for the metainfo
  poppler-utils                # the report's PDF read back as text
  python3-ezdxf                # the scheme's DXF drawing read by a reader of its own
  clang-format                 # the format check
  time                         # peak memory in the benchmark scripts
)
case "$profile" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  *) echo "usage: bash scripts/setup.sh [run|test|package]" >&2; exit 2 ;;
esac

# shellcheck source=scripts/packages.sh
source "$(dirname "$0")/packages.sh"
need_packages "${packages[@]}"
