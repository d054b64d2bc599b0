#!/usr/bin/env bash
# The desktop entry validates, and the file type it opens is the one the MIME
# package declares: update-mime-database maps "*.dtxt" to it.
#   desktop.sh DIST_FOLDER
set -euo pipefail
dist=$1
desktop-file-validate "$dist/gascalc.desktop"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp "$dist/gascalc-mime.xml" "$work/mime/packages/gascalc.xml"
# It warns, and says so on stderr, about anything it cannot read.
if ! problems=$(XDG_DATA_DIRS=$work update-mime-database "$work/mime" 2>&1) || [ -n "$problems" ]; then
  echo "update-mime-database: $problems" >&2
  exit 1
fi

type=$(grep -E '^MimeType=' "$dist/gascalc.desktop" | sed 's/^MimeType=//; s/;$//')
grep -qxF "50:$type:*.dtxt" "$work/mime/globs2" ||
  { echo "*.dtxt is not $type:" >&2; cat "$work/mime/globs2" >&2; exit 1; }
grep -qxF "$type text/plain" "$work/mime/subclasses" ||
  { echo "$type is no text file" >&2; exit 1; }
echo "desktop entry and file type: right"
