#!/usr/bin/env bash
# Makes the Debian package from the build folder and looks inside it as an
# installer would: the files a desktop needs, dependencies that name Qt and the
# project's extras, a batch driver that runs from the unpacked tree, manual
# pages that render, metainfo that AppStream accepts, and no error from
# lintian. A build without its manual pages makes no package.
#   package.sh BUILD_FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/out/gascalc_*_*.deb)

fields=$(dpkg-deb --field "$deb" Package Version Maintainer Section Depends Description)
for expected in "Package: gascalc" "Version: 1.0.0" "Maintainer: gascalc developers <" \
  "Section: science" "libqt6widgets6" "libqt6svg6" "qt6-qpa-plugins" "qt6-translations-l10n" \
  "fonts-liberation" "fonts-dejavu-core" "SP 42-101-2003"; do
  grep -qF -- "$expected" <<<"$fields" || { echo "control: no \"$expected\" in:" >&2; echo "$fields" >&2; exit 1; }
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/gascalc usr/bin/gascalc-batch \
  usr/share/applications/gascalc.desktop \
  usr/share/icons/hicolor/scalable/apps/gascalc.svg \
  usr/share/icons/hicolor/scalable/mimetypes/application-x-gascalc-calculation.svg \
  usr/share/mime/packages/gascalc.xml \
  usr/share/metainfo/gascalc.metainfo.xml \
  usr/share/man/man1/gascalc.1.gz usr/share/man/man1/gascalc-batch.1.gz \
  usr/share/doc/gascalc/copyright usr/share/doc/gascalc/changelog.gz; do
  [ -f "$root/$file" ] || { echo "not in the package: $file" >&2; exit 1; }
done
for program in gascalc gascalc-batch; do
  version=$(env -i "$root/usr/bin/$program" --version 2>&1) || true  # no display needed
  [ "$version" = "$program 1.0.0" ] || { echo "$program --version: $version" >&2; exit 1; }
done
for page in gascalc gascalc-batch; do
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>&1)
  grep -q -- "--version" <<<"$text" && grep -q "расчет" <<<"$text" ||
    { echo "manual page $page:" >&2; echo "$text" >&2; exit 1; }
done

appstreamcli validate --explain --no-net "$root/usr/share/metainfo/gascalc.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { echo "appstreamcli validate:" >&2; cat "$work/appstream.log" >&2; exit 1; }
for expected in "<binary>gascalc-batch</binary>" "<mediatype>application/x-gascalc-calculation</mediatype>" \
  "<launchable type=\"desktop-id\">gascalc.desktop</launchable>" "<release version=\"1.0.0\""; do
  grep -qF -- "$expected" "$root/usr/share/metainfo/gascalc.metainfo.xml" ||
    { echo "metainfo: no $expected" >&2; exit 1; }
done

# The same build as if help2man had been missing: cpack refuses, and says what to install.
sed 's/^set(CPACK_GASCALC_MAN_PAGES .*/set(CPACK_GASCALC_MAN_PAGES "OFF")/' "$build/CPackConfig.cmake" >"$work/no-man.cmake"
grep -q 'CPACK_GASCALC_MAN_PAGES "OFF"' "$work/no-man.cmake" || { echo "no man page switch in CPackConfig.cmake" >&2; exit 1; }
if cpack -G DEB --config "$work/no-man.cmake" -B "$work/no-man" >"$work/no-man.log" 2>&1; then
  echo "a package was made without its manual pages" >&2
  exit 1
fi
grep -q "help2man" "$work/no-man.log" || { echo "cpack did not say what to install:" >&2; cat "$work/no-man.log" >&2; exit 1; }
[ -z "$(ls "$work/no-man"/*.deb 2>/dev/null)" ] || { echo "a .deb was left without manual pages" >&2; exit 1; }

# Warnings are shown; an error fails.
if ! report=$(lintian --fail-on error "$deb" 2>&1); then
  echo "lintian: $report" >&2
  exit 1
fi
grep -v 'running with root privileges' <<<"$report" || true
echo "package: $(basename "$deb") is complete"
