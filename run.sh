#!/bin/sh
# Installs what is missing, builds Pelmo and starts it.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec ./build/src/pelmo "$@"
