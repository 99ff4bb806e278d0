#!/usr/bin/env bash
# Installs the build into a scratch folder and checks what the desktop reads from it: the
# desktop entry, the AppStream metadata, the icon in every size, and the documentation page
# that the Website command opens, where the program looks for it.
set -euo pipefail

: "${PENMARL_BIN:?the penmarl binary of the build to install}"
build=$(dirname "$PENMARL_BIN")
app=io.github.penmarl.Penmarl

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
root="$dest$prefix"

[ -x "$root/bin/penmarl" ] || fail "penmarl is not installed in $prefix/bin"

entry="$root/share/applications/$app.desktop"
metainfo="$root/share/metainfo/$app.metainfo.xml"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
# The whole tree: the metadata, and the desktop entry and icons it points to.
appstreamcli validate-tree --no-net "$root" || fail "AppStream metadata does not validate"
grep -qx "Icon=$app" "$entry" || fail "desktop entry names another icon"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" ||
    fail "AppStream metadata launches another desktop entry"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}
for size in 16 32 48 64 128 256; do
    icon="$root/share/icons/hicolor/${size}x${size}/apps/$app.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
done
grep -q "<svg" "$root/share/icons/hicolor/scalable/apps/$app.svg" || fail "no scalable icon"

page=$(find "$root/share/doc" -name index.html | head -n 1)
[ -n "$page" ] || fail "no documentation page installed"
grep -q "<h1>" "$page" || fail "the documentation page has no heading"
# The program looks for the page by the path it was built with.
grep -qF "#define PENMARL_DOC_PAGE \"${page#"$dest"}\"" "$build/generated/version.h" ||
    fail "penmarl looks for its documentation elsewhere than ${page#"$dest"}"
# ... and first beside itself, so that a copy installed under another prefix (here, under
# DESTDIR) finds its own page.
from_bin=$(sed -n 's/^#define PENMARL_DOC_PAGE_FROM_BINDIR "\(.*\)"$/\1/p' "$build/generated/version.h")
[ -n "$from_bin" ] && [ "$(realpath -m "$root/bin/$from_bin")" = "$(realpath "$page")" ] ||
    fail "from $prefix/bin, penmarl looks for its documentation at '$from_bin', not at ${page#"$root/"}"

echo "desktop files, icons and documentation install and validate"
