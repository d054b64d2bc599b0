#!/usr/bin/env bash
# The Windows (x86-64) build, made on Debian 12 with the mingw-w64 cross compiler.
#   bash scripts/windows.sh         every stage below, in order
#   bash scripts/windows.sh qt      Qt for Windows, built once into the cache
#   bash scripts/windows.sh smoke   a small Qt program built against the cached Qt,
#                                   run under wine and Xvfb, writing a PDF
#   bash scripts/windows.sh app     gascalc.exe and gascalc-batch.exe, staged with
#                                   what they need in build-windows/app
#   bash scripts/windows.sh installer
#                                   build-windows/gascalc-VERSION-setup.exe (NSIS)
#   bash scripts/windows.sh test    the core, scheme, file and batch tests built for
#                                   Windows and run under wine (a Russian Windows)
#   bash scripts/windows.sh check   the installer run under wine and Xvfb: installed
#                                   silently, the batch's results compared with the
#                                   Linux batch's byte for byte, a PDF read back,
#                                   the window opened and a network typed into it
#                                   (screenshots in build-windows/check), and
#                                   uninstalled
# Non-interactive; installs what is missing with apt-get (uses sudo when not
# run as root).
#
# Qt for Windows is built from Debian's own qt6-base source package (about an
# hour on two cores shared with other work, at low priority) into
#   ${GASCALC_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/gascalc-windows}/qt-VERSION-mingw
# and reused while the source package's version stays the same. To clear the
# cache, delete the gascalc-windows folder (Qt, the downloaded source in
# downloads/ and an unfinished build in work/), or only qt-VERSION-mingw to
# build Qt again. It is outside the repository: a clean clone keeps it.
set -euo pipefail

repo=$(cd -P "$(dirname "$0")/.." && pwd)
cache=${GASCALC_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/gascalc-windows}
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
triple=x86_64-w64-mingw32

# Qt's parts the program does not use, left out for a shorter build. OpenGL off
# needs dynamic GL off too, or the Windows platform plugin still builds its
# GL path; Debian's source leaves out the tablet library (wintab) for its
# licence, so tablet input goes too.
qt_options=(
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_opengl=OFF
  -DFEATURE_dynamicgl=OFF
  -DFEATURE_tabletevent=OFF
)

# shellcheck source=scripts/packages.sh
source "$repo/scripts/packages.sh"

compiler_packages=(
  g++-mingw-w64-x86-64-posix
  gcc-mingw-w64-x86-64-posix
  mingw-w64-x86-64-dev
  binutils-mingw-w64-x86-64 # windres, objdump
  cmake
  ninja-build
  qt6-base-dev-tools # moc, rcc and uic run on this machine for the Windows build
  qt6-base-dev       # the host's Qt CMake packages, which the cross build reads
)

# "MINUTES min SECONDS s" for a number of seconds.
duration() {
  printf '%d min %02d s' $(($1 / 60)) $(($1 % 60))
}

# Wine names the files it makes on the disk in the Unix locale's character
# set, and takes the Windows language and code pages from the locale too:
# where none is set, as on a fresh machine, a Cyrillic name cannot be made at
# all. A Russian UTF-8 locale, made in the build folder rather than the
# system's (LOCPATH), makes wine a Russian Windows (ANSI 1251, OEM 866)
# whose names are UTF-8 on the disk, as the programs' users have.
make_russian_locale() {
  [ -d "$out/locale/ru_RU.UTF-8" ] && return
  mkdir -p "$out/locale"
  localedef -i ru_RU -f UTF-8 "$out/locale/ru_RU.UTF-8" 2>/dev/null ||
    [ -d "$out/locale/ru_RU.UTF-8" ]
}

# The version of Debian's qt6-base that the host tools come from; the Windows
# Qt is built from the source package of exactly that version, so moc and the
# libraries agree.
qt_source_version() {
  dpkg-query -W -f='${source:Version}' qt6-base-dev-tools
}

# Makes `apt-get source qt6-base` work: when no deb-src entry offers it, adds one
# with the URI, suite and component of the entry the installed qt6-base-dev-tools
# came from.
ensure_deb_src() {
  local version=$1
  if apt-cache showsrc qt6-base 2>/dev/null | grep -qxF "Version: $version"; then
    return 0
  fi
  local origin uri suite component
  # The line after the installed version in `apt-cache policy` names its origin:
  #   500 http://deb.debian.org/debian bookworm/main amd64 Packages
  origin=$(apt-cache policy qt6-base-dev-tools |
    awk -v v="$version" '{ sub(/^ *(\*\*\* )?/, "") } $1 == v { getline; print; exit }')
  read -r _ uri suite _ <<<"$origin"
  component=${suite#*/}
  suite=${suite%%/*}
  if [ -z "$uri" ] || [ "$uri" = /var/lib/dpkg/status ] || [ "$component" = "$suite" ]; then
    echo "No package source offers qt6-base-dev-tools $version; add a deb-src entry" >&2
    echo "for qt6-base $version to the package sources and run this again." >&2
    exit 1
  fi
  local list=/etc/apt/sources.list.d/gascalc-qt-source.sources
  echo "Adding the source packages of $uri $suite $component ($list)"
  {
    echo "Types: deb-src"
    echo "URIs: $uri"
    echo "Suites: $suite"
    echo "Components: $component"
    if [ -f /usr/share/keyrings/debian-archive-keyring.gpg ]; then
      echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
    fi
  } | "${as_root[@]}" tee "$list" >/dev/null
  "${as_root[@]}" apt-get update -q
  if ! apt-cache showsrc qt6-base 2>/dev/null | grep -qxF "Version: $version"; then
    echo "The package sources still offer no qt6-base $version source package." >&2
    exit 1
  fi
}

qt_prefix() {
  echo "$cache/qt-$1-mingw"
}

# The stamp's text: what the cached Qt was built from. A cached Qt whose stamp
# differs is built again.
qt_stamp_text() {
  echo "qt6-base $1"
  echo "compiler $($triple-g++-posix -dumpfullversion)"
  echo "options ${qt_options[*]}"
}

stage_qt() {
  need_packages "${compiler_packages[@]}" dpkg-dev
  local version prefix stamp
  version=$(qt_source_version)
  prefix=$(qt_prefix "$version")
  stamp=$prefix/gascalc-qt.stamp
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(qt_stamp_text "$version")" ]; then
    echo "Qt $version for Windows: reusing $prefix (delete that folder to build it again)"
    return 0
  fi
  echo "Qt $version for Windows: building into $prefix"
  local times=() start

  # The source package, downloaded once.
  local downloads=$cache/downloads/qt6-base-$version
  local dsc=$downloads/qt6-base_${version#*:}.dsc
  if [ ! -f "$dsc" ]; then
    start=$SECONDS
    ensure_deb_src "$version"
    mkdir -p "$downloads.partial"
    (cd "$downloads.partial" && apt-get source -q --download-only "qt6-base=$version")
    mv "$downloads.partial" "$downloads"
    times+=("download $(duration $((SECONDS - start)))")
  fi

  # Unpacked and configured once; an interrupted build goes on where it stopped.
  local work=$cache/work/qt6-base-$version
  local source=$work/source build=$work/build
  if [ ! -d "$source" ]; then
    rm -rf "$source.partial"
    mkdir -p "$work"
    dpkg-source -x "$dsc" "$source.partial"
    mv "$source.partial" "$source"
  fi
  if [ ! -f "$build/build.ninja" ]; then
    start=$SECONDS
    cmake -S "$source" -B "$build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DBUILD_SHARED_LIBS=ON \
      -DQT_HOST_PATH=/usr \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      "${qt_options[@]}"
    times+=("configure $(duration $((SECONDS - start)))")
  fi

  # At low priority: the machine stays usable while Qt builds. Every target,
  # since the install stops at the first one not built.
  start=$SECONDS
  nice -n "${GASCALC_WINDOWS_NICE:-15}" cmake --build "$build" --parallel "$(nproc)"
  times+=("build $(duration $((SECONDS - start)))")

  start=$SECONDS
  rm -rf "$prefix"
  cmake --install "$build"
  times+=("install $(duration $((SECONDS - start)))")

  printf '%s\n' "${times[@]}" >"$prefix/gascalc-qt-times.txt"
  qt_stamp_text "$version" >"$stamp"
  rm -rf "$work"
  rmdir "$cache/work" 2>/dev/null || true
  echo "Qt $version for Windows built into $prefix ($(du -sh "$prefix" | cut -f1)):"
  printf '  %s\n' "${times[@]}"
}

# Copies into DIR the DLLs that the programs and DLLs in DIR load, found in
# the cached Qt and the mingw runtime, until none is missing. Windows' own
# DLLs are left to Windows.
deploy_dlls() {
  local dir=$1 qt=$2 gcc_dir
  gcc_dir=$(dirname "$($triple-g++-posix -print-libgcc-file-name)")
  local search=("$qt/bin" "$gcc_dir" "/usr/$triple/lib" "/usr/$triple/bin")
  local changed=1 file name found where
  while [ -n "$changed" ]; do
    changed=
    for file in "$dir"/*.exe "$dir"/*.dll "$dir"/*/*.dll; do
      [ -f "$file" ] || continue
      while read -r name; do
        [ -e "$dir/$name" ] && continue
        found=
        for where in "${search[@]}"; do
          if [ -f "$where/$name" ]; then
            found=$where/$name
            break
          fi
        done
        if [ -n "$found" ]; then
          cp "$found" "$dir/"
          changed=1
        fi
      done < <($triple-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
    done
  done
}

# The cached Qt for Windows, or a stop with what to run first.
cached_qt() {
  local prefix
  prefix=$(qt_prefix "$(qt_source_version)")
  if [ ! -f "$prefix/gascalc-qt.stamp" ]; then
    echo "No Qt for Windows in $prefix yet: run 'bash scripts/windows.sh qt' first." >&2
    exit 1
  fi
  echo "$prefix"
}

# Configures SOURCE into BUILD for Windows against the cached Qt at PREFIX,
# with the further CMake arguments given; what CMake says goes to LOG, and
# to the terminal if it fails.
cross_configure() {
  local source=$1 build=$2 prefix=$3 log=$4
  shift 4
  cmake -S "$source" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "$@" >"$log" || { cat "$log" >&2; exit 1; }
}

stage_smoke() {
  need_packages "${compiler_packages[@]}" wine wine64 xvfb xauth poppler-utils
  local prefix
  prefix=$(cached_qt)
  local tmp
  tmp=$(mktemp -d)
  # shellcheck disable=SC2064 # the folder is known now
  trap "rm -rf '$tmp'" EXIT

  echo "Smoke check: a Qt Widgets and PrintSupport program built against $prefix"
  cross_configure "$repo/dist/windows/smoke" "$tmp/build" "$prefix" "$tmp/configure.log" \
    -DCMAKE_BUILD_TYPE=Release
  cmake --build "$tmp/build"

  local app=$tmp/app
  # Qt 6 has the Windows printer support inside Qt6PrintSupport.dll.
  mkdir -p "$app/platforms" "$app/styles"
  cp "$tmp/build/gascalc-smoke.exe" "$app/"
  cp "$prefix/plugins/platforms/qwindows.dll" "$app/platforms/"
  cp "$prefix"/plugins/styles/*.dll "$app/styles/" 2>/dev/null || true
  deploy_dlls "$app" "$prefix"
  echo "Deployed: $(cd "$app" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')"

  # A fresh wine prefix, without the Mono and Gecko installers it would offer.
  export WINEPREFIX=$tmp/wine WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
  local pdf=$tmp/smoke.pdf
  local start=$SECONDS
  local status=0
  # wineserver -k ends wine's own processes while the X server is still there.
  # shellcheck disable=SC2016 # expanded by that sh
  (cd "$app" && timeout 300 xvfb-run -a -s '-screen 0 1280x1024x24' \
    sh -c 'wine ./gascalc-smoke.exe "$1"; status=$?; wineserver -k; exit $status' \
    sh "Z:${pdf//\//\\}") >"$tmp/run.log" 2>&1 || status=$?
  tr -d '\r' <"$tmp/run.log"
  echo "Ran under wine in $(duration $((SECONDS - start))), starting a new wine prefix"
  if [ "$status" -ne 0 ]; then
    echo "Smoke check failed: the program exited with $status under wine." >&2
    exit 1
  fi

  local text
  text=$(pdftotext -enc UTF-8 "$pdf" -)
  if ! grep -qF 'Гидравлический расчет тупиковых газопроводов' <<<"$text"; then
    echo "Smoke check failed: the PDF's text, read back, is:" >&2
    echo "$text" >&2
    exit 1
  fi
  echo "Smoke check passed: the PDF written under wine reads back as"
  grep -v '^\s*$' <<<"$text" | while IFS= read -r line; do echo "  $line"; done
}

# The build folder of the Windows programs and what the stages make there.
out=$repo/build-windows

# The staged program folder: the programs, the Qt and mingw DLLs they load,
# the platform plugins (the window's, and the offscreen one the batch draws
# its report with), the style, Qt's Russian texts, the Liberation faces the
# layout is made for (Windows has none of them) with their licence, the icon
# and a qt.conf that makes Qt look for all of it beside the programs.
stage_app() {
  need_packages "${compiler_packages[@]}" librsvg2-bin icoutils fonts-liberation \
    qt6-translations-l10n
  local prefix
  prefix=$(cached_qt)
  local start=$SECONDS
  mkdir -p "$out"
  echo "Building gascalc.exe and gascalc-batch.exe against $prefix"
  cross_configure "$repo" "$out/build" "$prefix" "$out/configure.log" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGASCALC_BUILD_TESTS=OFF -DGASCALC_BUILD_BENCH=OFF -DGASCALC_WERROR=ON
  nice -n "${GASCALC_WINDOWS_NICE:-15}" cmake --build "$out/build" --target gascalc gascalc-batch

  local app=$out/app
  rm -rf "$app"
  mkdir -p "$app/platforms" "$app/styles" "$app/fonts" "$app/translations"
  # Without their debugging information, which only a debugger on this
  # machine could use.
  $triple-strip -o "$app/gascalc.exe" "$out/build/ui/gascalc.exe"
  $triple-strip -o "$app/gascalc-batch.exe" "$out/build/batch/gascalc-batch.exe"
  cp "$out/build/ui/gascalc.ico" "$app/"
  # Qt 6 has the Windows printer support inside Qt6PrintSupport.dll.
  cp "$prefix/plugins/platforms/qwindows.dll" "$prefix/plugins/platforms/qoffscreen.dll" \
    "$app/platforms/"
  cp "$prefix"/plugins/styles/*.dll "$app/styles/" 2>/dev/null || true
  cp /usr/share/fonts/truetype/liberation/LiberationSans-{Regular,Bold,Italic,BoldItalic}.ttf \
    /usr/share/fonts/truetype/liberation/LiberationSerif-{Regular,Bold,Italic,BoldItalic}.ttf \
    "$app/fonts/"
  cp /usr/share/doc/fonts-liberation/copyright "$app/fonts/LICENSE.txt"
  cp /usr/share/qt6/translations/qtbase_ru.qm "$app/translations/"
  printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' \
    >"$app/qt.conf"
  deploy_dlls "$app" "$prefix"
  echo "Staged in $(duration $((SECONDS - start))): $(du -sh "$app" | cut -f1) in $app"
}

# Writes the File commands that install the staged folder, folder by folder,
# and the Delete and RMDir commands that undo exactly them, deepest first.
nsis_file_lists() {
  local app=$1 files=$2 unfiles=$3 dir rel
  : >"$files"
  : >"$unfiles"
  while IFS= read -r dir; do
    rel=${dir#"$app"}
    rel=${rel#/}
    echo "SetOutPath \"\$INSTDIR${rel:+\\${rel//\//\\}}\"" >>"$files"
    find "$dir" -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort | while IFS= read -r name; do
      echo "File \"$dir/$name\"" >>"$files"
      echo "Delete \"\$INSTDIR\\${rel:+${rel//\//\\}\\}$name\"" >>"$unfiles"
    done
    [ -n "$rel" ] && echo "RMDir \"\$INSTDIR\\${rel//\//\\}\"" >>"$unfiles.dirs"
  done < <(find "$app" -type d | LC_ALL=C sort)
  # Folders after their files, the deepest first.
  if [ -f "$unfiles.dirs" ]; then
    sort -r "$unfiles.dirs" >>"$unfiles"
    rm -f "$unfiles.dirs"
  fi
}

stage_installer() {
  need_packages nsis
  local app=$out/app
  if [ ! -f "$app/gascalc.exe" ]; then
    echo "No staged program in $app yet: run 'bash scripts/windows.sh app' first." >&2
    exit 1
  fi
  local version
  version=$(sed -n 's/^project(gascalc VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
  local work=$out/installer
  rm -rf "$work"
  mkdir -p "$work"
  nsis_file_lists "$app" "$work/files.nsh" "$work/unfiles.nsh"
  # The window's own licence text, with Windows line ends and a byte order
  # mark, which makensis reads as UTF-8.
  { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$repo/dist/windows/licence.txt"; } >"$work/licence.txt"
  local setup=$out/gascalc-$version-setup.exe
  makensis -V2 -INPUTCHARSET UTF8 \
    -DVERSION="$version" -DAPPDIR="$app" -DFILES="$work/files.nsh" \
    -DUNFILES="$work/unfiles.nsh" -DLICENCE="$work/licence.txt" -DOUTFILE="$setup" \
    "$repo/dist/windows/gascalc.nsi"
  echo "Installer: $setup ($(du -h "$setup" | cut -f1))"
}

stage_check() {
  # g++ with cmake, ninja and Qt for the Linux batch the results are compared with.
  need_packages wine wine64 xvfb xauth poppler-utils imagemagick xdotool locales \
    g++ cmake ninja-build qt6-base-dev
  local version setup
  version=$(sed -n 's/^project(gascalc VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
  setup=$out/gascalc-$version-setup.exe
  if [ ! -f "$setup" ]; then
    echo "No installer $setup yet: run 'bash scripts/windows.sh installer' first." >&2
    exit 1
  fi
  local check=$out/check
  rm -rf "$check"
  mkdir -p "$check/linux" "$check/windows"
  echo "Check: the Linux batch, built for the comparison"
  cmake -S "$repo" -B "$out/linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGASCALC_BUILD_TESTS=OFF -DGASCALC_BUILD_BENCH=OFF >"$check/linux-configure.log" ||
    { cat "$check/linux-configure.log" >&2; exit 1; }
  nice -n "${GASCALC_WINDOWS_NICE:-15}" cmake --build "$out/linux" --target gascalc-batch \
    >"$check/linux-build.log" || { tail -30 "$check/linux-build.log" >&2; exit 1; }

  # A fresh wine prefix, without the Mono and Gecko installers it would offer,
  # and an X server for the window, both for this check alone.
  export WINEPREFIX=$check/wine WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
  make_russian_locale
  export LOCPATH=$out/locale LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
  local status=0
  timeout 900 xvfb-run -a -s '-screen 0 1024x768x24' \
    bash "$repo/scripts/windows-check.sh" "$setup" "$repo" "$out/linux/batch/gascalc-batch" \
    "$check" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "Windows check failed (see above)." >&2
    exit 1
  fi
}

stage_test() {
  need_packages "${compiler_packages[@]}" googletest wine wine64 locales qt6-translations-l10n
  local prefix
  prefix=$(cached_qt)
  local tests=$out/tests gcc_dir
  mkdir -p "$tests"
  gcc_dir=$(dirname "$($triple-g++-posix -print-libgcc-file-name)")
  make_russian_locale
  # Each test program runs under wine, finding the Qt and mingw DLLs where
  # they are, in a wine prefix of its own.
  local winepath
  winepath=$(printf 'Z:%s;' "$prefix/bin" "$gcc_dir" "/usr/$triple/lib" | tr '/' '\\')
  cat >"$tests/wine-run.sh" <<EOF_RUN
#!/bin/sh
export WINEPATH='$winepath' WINEPREFIX='$tests/wine' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
export LOCPATH='$out/locale' LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
exec wine "\$@"
EOF_RUN
  chmod +x "$tests/wine-run.sh"
  cross_configure "$repo" "$tests/build" "$prefix" "$tests/configure.log" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$tests/wine-run.sh" \
    -DGASCALC_BUILD_TESTS=ON -DGASCALC_BUILD_BENCH=OFF -DGASCALC_WERROR=ON
  # The batch finds Qt's plugins and Russian texts as the installed one does,
  # through a qt.conf beside it.
  printf '[Paths]\r\nPrefix = Z:%s\r\nTranslations = Z:/usr/share/qt6/translations\r\n' \
    "$prefix" >"$tests/build/batch/qt.conf"
  local start=$SECONDS
  nice -n "${GASCALC_WINDOWS_NICE:-15}" cmake --build "$tests/build" \
    --target calc_tests scheme_tests file_tests scheme_dxf_tests batch_tests
  echo "Built the Windows tests in $(duration $((SECONDS - start))); running them under wine"
  start=$SECONDS
  # Left out: names that are no UTF-8, which only POSIX systems have (a
  # Windows name is UTF-16), and saving through a link made by QFile::link,
  # which on Windows is a shell shortcut (a file of its own), not a link of
  # the file system that a save would follow (the Windows save tests try a
  # symbolic link where one can be made).
  (cd "$tests/build" && ctest --output-on-failure --timeout 600 -j "$(nproc)" \
    -E 'DtxtFileTest\.(NamesThatAreNoUtf8|SavingThroughALinkWritesItsTarget)$')
  echo "The Windows tests passed under wine in $(duration $((SECONDS - start)))"
}

stages=(qt smoke app installer test check)
case "${1:-all}" in
  all) for stage in "${stages[@]}"; do "stage_$stage"; done ;;
  qt | smoke | app | installer | test | check) "stage_$1" ;;
  *) echo "usage: bash scripts/windows.sh [qt|smoke|app|installer|test|check]" >&2; exit 2 ;;
esac
