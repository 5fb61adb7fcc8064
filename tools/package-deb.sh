#!/usr/bin/env bash
# Makes the Debian package of the built program:
#   tools/package-deb.sh [BUILD]   (BUILD: the native build folder, build/ by default)
# and prints the package's path. The package is
# BUILD/package/marrowlace_<version>_<arch>.deb, its version the program's
# own (`marrowlace --version`) with a SemVer pre-release written after "~",
# so that 1.1.0-beta.1 sorts before 1.1.0 for dpkg as it does for the updater.
#
# The program, its notices, the ONNX Runtime library and the models that ship
# (face detectors, upscaler, text recognition) lie in
# /usr/lib/marrowlace (the program finds its resources beside its own file);
# /usr/bin/marrowlace links to it. The desktop entry, the chart file type,
# the icons and the AppStream metadata come from packaging/linux. Depends
# lists what dpkg-shlibdeps finds the program and the library link, the
# libraries the program opens when a feature first needs them (which
# dpkg-shlibdeps cannot see), espeak-ng, the program that read-aloud runs
# to make speech, and pocketsphinx-en-us, the model voice commands hear
# English with; Recommends adds GStreamer's "bad" plug-ins, whose openh264
# encoder the web view's H.264 video encoding needs.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
SOURCES="$ROOT/packaging/linux"
ID=com.orlendale.marrowlace
MAINTAINER="Orlendale <support@marrowlace.orlendale.com>"

say() { printf '==> %s\n' "$*" >&2; }

version_line=$("$BUILD/marrowlace" --version)
semver=${version_line##* }
if ! [[ $semver =~ ^[0-9]+\.[0-9]+\.[0-9]+([-+][0-9A-Za-z.+-]*)?$ ]]; then
  say "the program answered no version: $version_line"
  exit 1
fi
core=${semver%%[-+]*}
rest=${semver#"$core"}
# "-pre" sorts before the release in SemVer; "~pre" does for dpkg.
[[ $rest == -* ]] && rest="~${rest#-}"
version="$core$rest"
arch=$(dpkg --print-architecture)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/root"
lib="$stage/usr/lib/marrowlace"
share="$stage/usr/share"
install -d "$lib/subject" "$lib/face" "$lib/ai" "$lib/web-process" "$lib/legal" "$stage/usr/bin" "$stage/DEBIAN" \
  "$share/applications" "$share/mime/packages" "$share/metainfo" "$share/doc/marrowlace" \
  "$share/icons/hicolor/scalable/apps"

install -m 0755 "$BUILD/marrowlace" "$lib/marrowlace"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$lib/marrowlace"
install -m 0644 "$BUILD/web-process/libmarrowlace-web-process.so" "$lib/web-process/libmarrowlace-web-process.so"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$lib/web-process/libmarrowlace-web-process.so"
install -m 0644 "$BUILD/onnxruntime/lib/libonnxruntime.so.1" "$lib/subject/libonnxruntime.so.1"
install -m 0644 "$ROOT/src/models/runtime/onnxruntime.pins" "$lib/subject/onnxruntime.pins"
install -m 0644 "$BUILD/subject/u2netp.onnx" "$lib/subject/u2netp.onnx"
install -m 0644 "$BUILD/face/blazeface-full-192.onnx" "$BUILD/face/blazeface-short-128.onnx" "$lib/face/"
install -m 0644 "$BUILD/ai/esrgan-slim-x4.onnx" "$BUILD/ai/ch_PP-OCRv4_det_infer.onnx" \
  "$BUILD/ai/ch_PP-OCRv4_rec_infer.onnx" "$lib/ai/"
cp -r "$ROOT/legal/." "$lib/legal/"
find "$lib/legal" -type d -exec chmod 0755 {} + && find "$lib/legal" -type f -exec chmod 0644 {} +
ln -s ../lib/marrowlace/marrowlace "$stage/usr/bin/marrowlace"

install -m 0644 "$SOURCES/$ID.desktop" "$share/applications/$ID.desktop"
install -m 0644 "$SOURCES/$ID.xml" "$share/mime/packages/$ID.xml"
sed -e "s/@VERSION@/$semver/" -e "s/@DATE@/$(date -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" +%F)/" \
  "$SOURCES/$ID.metainfo.xml" >"$share/metainfo/$ID.metainfo.xml"
install -m 0644 "$SOURCES/$ID.svg" "$share/icons/hicolor/scalable/apps/$ID.svg"
for size in 16 24 32 48 64 128 256 512; do
  install -d "$share/icons/hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$SOURCES/$ID.svg" -o "$share/icons/hicolor/${size}x${size}/apps/$ID.png"
done
chmod 0644 "$share"/icons/hicolor/*/apps/*

install -m 0644 "$SOURCES/copyright" "$share/doc/marrowlace/copyright"
install -d "$share/lintian/overrides"
install -m 0644 "$SOURCES/lintian-overrides" "$share/lintian/overrides/marrowlace"
{
  printf 'marrowlace (%s) unstable; urgency=medium\n\n  * Marrowlace %s.\n\n' "$version" "$semver"
  printf ' -- %s  %s\n' "$MAINTAINER" "$(date -u -R -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}")"
} | gzip -9n >"$share/doc/marrowlace/changelog.gz"
chmod 0644 "$share/doc/marrowlace/changelog.gz"

# dpkg-shlibdeps reads the package names from a debian/control of its own.
mkdir -p "$work/debian"
printf 'Source: marrowlace\n\nPackage: marrowlace\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O -xmarrowlace -e"${lib#"$work"/}/marrowlace" \
  -e"${lib#"$work"/}/subject/libonnxruntime.so.1" -e"${lib#"$work"/}/web-process/libmarrowlace-web-process.so" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
if [ -z "$depends" ]; then
  say "dpkg-shlibdeps found no libraries"
  exit 1
fi
# Opened at run time, never linked: PocketSphinx and SphinxBase for voice
# commands, libpulse and libpulse-simple (both in libpulse0) for voice
# commands and read-aloud. The versions are those dpkg-shlibdeps gave while
# the program linked them.
opened="libpocketsphinx3 (>= 0.8+5prealpha+1), libsphinxbase3 (>= 0.8+5prealpha), libpulse0 (>= 0.99.1)"

size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
cat >"$stage/DEBIAN/control" <<EOF
Package: marrowlace
Version: $version
Architecture: $arch
Maintainer: $MAINTAINER
Installed-Size: $size
Depends: $depends, $opened, espeak-ng, pocketsphinx-en-us, shared-mime-info, desktop-file-utils
Recommends: packagekit-tools | pkexec, gstreamer1.0-plugins-bad
Section: graphics
Priority: optional
Homepage: https://marrowlace.orlendale.com
Description: chart designer for yarn and needle crafts
 Marrowlace designs charts for crochet, cross stitch, knitting, beading,
 diamond painting and weaving: draw stitch by stitch, turn a picture into a
 chart, and print the pattern with its written instructions.
EOF
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

mkdir -p "$BUILD/package"
out="$BUILD/package/marrowlace_${version}_${arch}.deb"
rm -f "$BUILD"/package/marrowlace_*.deb
# xz at its fastest level: the build makes the package on every test run.
dpkg-deb --root-owner-group -Zxz -z1 --build "$stage" "$out" >/dev/null
echo "$out"
