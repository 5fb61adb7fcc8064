#!/usr/bin/env bash
# Checks the Debian package that tools/package-deb.sh made in BUILD/package:
#   packaging/linux/check-package.sh BUILD
# Its control data and file list (dpkg-deb --info, --contents), the desktop
# entry (desktop-file-validate), the AppStream metadata (appstreamcli), the
# package as a whole (lintian, errors only). As root, and only when no
# package of that name is installed yet, it then installs the package with
# dpkg -i, runs the installed command, asks xdg-mime and gio which program
# opens a chart and a marrowlace: link, and removes and purges the package
# again (also when a check failed). Prints "ok: ..." or "FAIL: ..." for each
# check and exits non-zero when one failed.
set -uo pipefail

BUILD=${1:?the build folder}
ID=com.orlendale.marrowlace
failures=0
ok() { printf 'ok: %s\n' "$*"; }
fail() {
  printf 'FAIL: %s\n' "$*"
  failures=$((failures + 1))
}
# check NAME COMMAND...: runs COMMAND, showing its output when it fails.
check() {
  local name=$1 output
  shift
  if output=$("$@" 2>&1); then ok "$name"; else fail "$name"$'\n'"$output"; fi
}

shopt -s nullglob
packages=("$BUILD"/package/marrowlace_*.deb)
if [ ${#packages[@]} -ne 1 ]; then
  fail "one package in $BUILD/package (tools/package-deb.sh makes it), found ${#packages[@]}"
  exit 1
fi
deb=${packages[0]}
version=$("$BUILD/marrowlace" --version)
version=${version##* }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

info=$(dpkg-deb --info "$deb")
field() { sed -n "s/^ $1: //p" <<<"$info"; }
[ "$(field Package)" = marrowlace ] && ok "Package: marrowlace" || fail "Package: $(field Package)"
# The package's version is the program's, a pre-release after "~".
[ "$(field Version)" = "$(sed 's/^\([0-9.]*\)-/\1~/' <<<"$version")" ] &&
  ok "Version $(field Version) is the program's $version" || fail "Version $(field Version) for $version"
for library in libgtk-3-0 libwebkit2gtk-4.1-0 libcurl4 libsodium23 libzip4 libpulse0 libpocketsphinx3 libsphinxbase3 libc6 espeak-ng \
  pocketsphinx-en-us; do
  grep -q "\b$library\b" <<<"$(field Depends)" || fail "Depends names $library: $(field Depends)"
done
ok "Depends names the linked libraries, those opened at run time, espeak-ng and the English speech model"

contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 ($7 ? " " $7 " " $8 : "") }')
for entry in ./usr/lib/marrowlace/marrowlace ./usr/lib/marrowlace/web-process/libmarrowlace-web-process.so \
  ./usr/lib/marrowlace/subject/libonnxruntime.so.1 \
  ./usr/lib/marrowlace/subject/u2netp.onnx ./usr/lib/marrowlace/ai/ch_PP-OCRv4_det_infer.onnx ./usr/lib/marrowlace/ai/ch_PP-OCRv4_rec_infer.onnx \
  ./usr/lib/marrowlace/legal/open-source-notices.txt "./usr/bin/marrowlace -> ../lib/marrowlace/marrowlace" \
  ./usr/share/applications/$ID.desktop ./usr/share/mime/packages/$ID.xml ./usr/share/metainfo/$ID.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/$ID.svg ./usr/share/icons/hicolor/48x48/apps/$ID.png \
  ./usr/share/icons/hicolor/256x256/apps/$ID.png ./usr/share/doc/marrowlace/copyright; do
  grep -qxF "$entry" <<<"$contents" || fail "the package holds $entry"
done
ok "the package holds the program, its page-process extension, its library, the background-removal and text-recognition models, notices, desktop entry, chart type, metadata and icons"

dpkg-deb -x "$deb" "$work/root"
cmp -s "$work/root/usr/lib/marrowlace/subject/libonnxruntime.so.1" "$BUILD/onnxruntime/lib/libonnxruntime.so.1" &&
  ok "the ONNX Runtime library is the pinned one" || fail "the ONNX Runtime library differs from the fetched one"
desktop="$work/root/usr/share/applications/$ID.desktop"
check "desktop-file-validate" desktop-file-validate "$desktop"
grep -qx 'Exec=marrowlace %U' "$desktop" && grep -qx 'MimeType=application/x-marrowlace;x-scheme-handler/marrowlace;' "$desktop" &&
  ok "the desktop entry opens charts and marrowlace: links" || fail "the desktop entry's Exec and MimeType"
check "appstreamcli validate" appstreamcli validate --no-net "$work/root/usr/share/metainfo/$ID.metainfo.xml"
# lintian refuses to judge as root without this note; its warnings are not failures.
check "lintian (errors)" lintian --fail-on error --suppress-tags no-manual-page "$deb"

if [ "$(id -u)" -ne 0 ]; then
  ok "install checks skipped: not root"
elif dpkg-query -W -f='${db:Status-Abbrev}' marrowlace 2>/dev/null | grep -q '^.i'; then
  ok "install checks skipped: a marrowlace package is installed already, and it stays as it was"
else
  remove() { dpkg --purge marrowlace >/dev/null 2>&1 || true; }
  trap 'remove; rm -rf "$work"' EXIT
  check "dpkg -i" dpkg -i "$deb"
  said=$(/usr/bin/marrowlace --version 2>&1)
  [ "$said" = "Marrowlace $version" ] && ok "marrowlace --version: $said" || fail "marrowlace --version said: $said"
  # A home of its own, so that no user's choices answer instead.
  home="$work/home"
  mkdir -p "$home"
  for type in application/x-marrowlace x-scheme-handler/marrowlace; do
    said=$(HOME="$home" XDG_CONFIG_HOME="$home/.config" xdg-mime query default "$type" 2>&1)
    [ "$said" = "$ID.desktop" ] && ok "xdg-mime default for $type" || fail "xdg-mime default for $type: $said"
  done
  # The chart type by its name, and by its content under another name.
  printf '{}' >"$work/pattern.json"
  (cd "$work" && zip -qX Autumn.marrowlace pattern.json)
  cp "$work/Autumn.marrowlace" "$work/autumn-chart"
  for file in Autumn.marrowlace autumn-chart; do
    said=$(HOME="$home" gio info -a standard::content-type "$work/$file" | sed -n 's/^ *standard::content-type: //p')
    [ "$said" = application/x-marrowlace ] && ok "gio reads $file as a chart" || fail "gio reads $file as: $said"
  done
  check "dpkg -r" dpkg -r marrowlace
  [ ! -e /usr/bin/marrowlace ] && [ ! -e /usr/lib/marrowlace ] && [ ! -e /usr/share/applications/$ID.desktop ] &&
    ok "removal leaves none of the program's files" || fail "files left after dpkg -r"
  said=$(HOME="$home" XDG_CONFIG_HOME="$home/.config" xdg-mime query default x-scheme-handler/marrowlace 2>&1)
  [ -z "$said" ] && ok "no program opens marrowlace: links after removal" || fail "after removal: $said"
  check "dpkg --purge" dpkg --purge marrowlace
  if dpkg-query -W marrowlace >/dev/null 2>&1; then fail "dpkg still knows marrowlace"; else ok "purged"; fi
fi

[ "$failures" -eq 0 ]
