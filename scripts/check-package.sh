#!/bin/sh
# Builds the Debian package from a configured build folder and checks it: the menu entry and the
# software-centre description validate, the package holds the programs and shared files in their places,
# the headless tools link neither Qt Widgets nor Qt PrintSupport, the companions start from the unpacked
# package, and lintian (when installed) finds no error.   usage: scripts/check-package.sh BUILD_FOLDER
set -eu
build=$(cd "${1:?usage: $0 BUILD_FOLDER}" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "check-package: $*" >&2; exit 1; }

desktop-file-validate "$top"/share/applications/*.desktop
appstreamcli validate --no-net "$top"/share/metainfo/*.metainfo.xml

for tool in pelmo-batch pelmo-sendkey; do
  if readelf -d "$build/src/$tool" | grep -E 'NEEDED.*(Qt6Widgets|Qt6PrintSupport)'; then
    fail "$tool links a desktop library"
  fi
done

rm -f "$build"/pelmo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/pelmo_*.deb)
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/pelmo ./usr/bin/pelmo-batch ./usr/bin/pelmo-sendkey ./usr/share/pelmo/pelmo.htm \
    ./usr/share/applications/example.qavoworks.Pelmo.desktop \
    ./usr/share/metainfo/example.qavoworks.Pelmo.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/pelmo.svg ./usr/share/icons/hicolor/48x48/apps/pelmo.png \
    ./usr/share/fontconfig/conf.avail/60-pelmo-form-fonts.conf ./etc/fonts/conf.d/60-pelmo-form-fonts.conf \
    ./usr/bin/corvid ./usr/bin/zipfin ./usr/share/pelmo/postal-codes.dat \
    ./usr/share/applications/example.qavoworks.Pelmo.AddressBook.desktop; do
  echo "$contents" | grep -q " $path\( \|$\)" || fail "$path missing from $deb"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6printsupport6 fonts-ipafont qt6-translations-l10n; do
  echo "$depends" | grep -q "$package" || fail "$package missing from the dependencies"
done
# Unpacked into a throw-away root, the programs find their shared files from their own folder.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/pelmo-batch" --version | grep -qx "manual: $root/usr/share/pelmo/pelmo.htm" \
  || fail "the unpacked pelmo-batch does not find its manual"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/pelmo" --version | grep -q "$root/usr/share/pelmo/pelmo.htm" \
  || fail "the unpacked pelmo does not answer --version without a display"
# The companions: the postal-code list is found beside the programs, and the address book starts and
# leaves its version marker in the user's exchange folder.
QT_QPA_PLATFORM=offscreen HOME="$root/home" XDG_CONFIG_HOME="$root/config" \
  "$root/usr/bin/pelmo-batch" postal-codes lookup 100-0001 | grep -q "東京都千代田区千代田" \
  || fail "the unpacked pelmo-batch does not find the postal-code list"
QT_QPA_PLATFORM=offscreen HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_RUNTIME_DIR="$root" \
  timeout 5 "$root/usr/bin/corvid" || true
ls "$root"/config/pelmo/add*L.ini >/dev/null 2>&1 || fail "the unpacked address book did not start"
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb"
else
  echo "check-package: lintian not installed, skipped"
fi
echo "check-package: $deb is complete"
