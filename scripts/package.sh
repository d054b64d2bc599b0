#!/usr/bin/env bash
# Makes the Debian package from this checkout: installs what is missing,
# builds the two programs and their manual pages in build-package/, and runs
# cpack there.
#   bash scripts/package.sh   → build-package/gascalc_1.0.0_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh package
cmake --preset package
cmake --build --preset package
(cd build-package && cpack -G DEB)
ls build-package/gascalc_*.deb
