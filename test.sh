#!/bin/sh
# Installs what is missing, builds Pelmo with warnings as errors, runs every test, and builds and checks
# the Debian package.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci "$@"
scripts/check-package.sh build-ci
