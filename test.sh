#!/bin/sh
# Installs what is missing, builds Pelmo with warnings as errors and runs every test.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci "$@"
