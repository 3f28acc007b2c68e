#!/bin/sh
# Installs what Pelmo needs to build, run and test on Debian 12. Quick when everything is there already.
set -eu
PACKAGES="cmake ninja-build g++ qt6-base-dev libfontconfig-dev libharfbuzz-dev fonts-ipafont poppler-utils libbenchmark-dev xvfb xauth cups printer-driver-cups-pdf qt6-translations-l10n desktop-file-utils appstream"
# "--fuzz": also the compiler and runtimes of the fuzz harnesses (scripts/fuzz.sh).
[ "${1:-}" = "--fuzz" ] && PACKAGES="$PACKAGES clang libclang-rt-14-dev"
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing:$missing"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
