#!/usr/bin/env bash
# Configures and builds everything with the default preset.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default
cmake --build --preset default
