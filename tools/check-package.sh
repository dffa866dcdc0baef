#!/usr/bin/env bash
# Checks the Debian package built in a build folder
# (cmake --build <build> --target package): its metadata, its files, and the
# menu entry, metainfo and manual page it installs.
# Usage: tools/check-package.sh <build folder>
set -euo pipefail

build="${1:?usage: check-package.sh <build folder>}"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/pelvaro_${version}_amd64.deb"
failures=0
fail() { echo "PAQUET : $*" >&2; failures=$((failures + 1)); }

[ -n "$version" ] || { echo "PAQUET : version introuvable dans $build/CMakeCache.txt" >&2; exit 1; }
[ -f "$deb" ] || { echo "PAQUET : $deb manquant" >&2; exit 1; }
echo "== $deb =="

# ---- metadata ----
info=$(dpkg-deb -I "$deb")
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pelvaro ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
for dep in qt6-translations-l10n fonts-liberation libqt6widgets6 libqt6printsupport6 libsqlite3-0 libc6; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends sans $dep : $depends"
done
description=$(field Description)
grep -q 'lieux de lâcher' <<<"$description" || fail "description pas en français : $description"
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "description sans texte long"
grep -q '^ Maintainer: ' <<<"$info" || fail "pas de Maintainer"

# ---- files ----
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
expected=(
    ./usr/bin/pelvaro
    ./usr/share/applications/pelvaro.desktop
    ./usr/share/metainfo/example.pelvaro.Pelvaro.metainfo.xml
    ./usr/share/man/man1/pelvaro.1.gz
    ./usr/share/doc/pelvaro/copyright
    ./usr/share/icons/hicolor/scalable/apps/pelvaro.svg
)
for size in 16 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/pelvaro.png")
done
for f in "${expected[@]}"; do
    grep -qxF "$f" <<<"$files" || fail "fichier manquant : $f"
done
# Nothing but the program, its data and folders.
unexpected=$(grep -v -e '/$' <<<"$files" | grep -vxF -f <(printf '%s\n' "${expected[@]}") || true)
[ -z "$unexpected" ] || fail "fichiers inattendus : $unexpected"

# ---- the installed files themselves ----
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"

file -b "$tmp/usr/bin/pelvaro" | grep -q 'ELF 64-bit.*stripped' || fail "programme : $(file -b "$tmp/usr/bin/pelvaro")"
file -b "$tmp/usr/bin/pelvaro" | grep -q 'not stripped' && fail "programme non épuré"
for size in 16 32 48 64 128 256; do
    png="$tmp/usr/share/icons/hicolor/${size}x${size}/apps/pelvaro.png"
    file -b "$png" | grep -q "PNG image data, $size x $size" || fail "icône $size : $(file -b "$png")"
done

# The menu entry: valid, without hints either.
out=$(desktop-file-validate "$tmp/usr/share/applications/pelvaro.desktop" 2>&1) || fail "desktop-file-validate"
[ -z "$out" ] || fail "desktop-file-validate : $out"
desktop="$tmp/usr/share/applications/pelvaro.desktop"
for line in 'Exec=pelvaro --dossier-utilisateur' 'Icon=pelvaro' 'Categories=Utility;' \
    'Keywords=colombophilie;pigeons;lâcher;distance;' 'Keywords[fr]=colombophilie;pigeons;lâcher;distance;'; do
    grep -qxF "$line" "$desktop" || fail "entrée du menu sans « $line »"
done
for key in 'Name\[fr\]' 'GenericName\[fr\]' 'Comment\[fr\]'; do
    grep -q "^$key=." "$desktop" || fail "entrée du menu sans $key"
done

# The metainfo (no network on the test machines).
appstreamcli validate --no-net "$tmp/usr/share/metainfo/example.pelvaro.Pelvaro.metainfo.xml" \
    || fail "appstreamcli validate"

# The map's data keeps its credit and its ISC notice.
grep -q 'Données : Natural Earth' "$tmp/usr/share/doc/pelvaro/copyright" || fail "copyright sans Natural Earth"
grep -q 'Copyright 2013-2019 Michael Bostock' "$tmp/usr/share/doc/pelvaro/copyright" || fail "copyright sans ISC"

# The manual page: no warning from groff or man.
zcat "$tmp/usr/share/man/man1/pelvaro.1.gz" > "$tmp/pelvaro.1"
out=$(groff -k -man -ww -z "$tmp/pelvaro.1" 2>&1) || fail "groff"
[ -z "$out" ] || fail "groff : $out"
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$tmp/usr/share/man/man1/pelvaro.1.gz" 2>&1 >/dev/null) \
    || fail "man -l"
[ -z "$out" ] || fail "man -l : $out"
for option in --help --version --latitude --est --ouest --dossier --dossier-utilisateur --vitesse --lieu \
    --lacher --constat --neutralisation --previsions --vitesses --carnet --tri --calendrier --exporter \
    --importer --appliquer --couper --carte --concours --largeur --controle; do
    LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$tmp/usr/share/man/man1/pelvaro.1.gz" 2>/dev/null \
        | grep -q -- "$option\b" || fail "page de manuel sans $option"
done

if [ "$failures" -ne 0 ]; then
    echo "PAQUET : $failures défaut(s)" >&2
    exit 1
fi
echo "Paquet conforme."
