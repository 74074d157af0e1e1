#!/usr/bin/env bash
# The installed tree. `cmake --install` into an empty prefix gives the
# programs, the bundled world, the help and the desktop files; the desktop
# validators accept them; both file types are told by name and by content;
# and a user with a fresh home who cannot write the prefix runs the tool and
# the program from it, which write only into that user's data folder.
#   install_tree.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"

# ---- the tree ---------------------------------------------------------------
id=org.tamsholt.Tamsholt3e
for f in bin/tamsholt3e bin/tamsholt3e-cli \
         share/tamsholt3e/campaigns/corerules.tw3 share/tamsholt3e/tamsholt3e.html \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml \
         share/icons/hicolor/scalable/apps/$id.svg \
         share/icons/hicolor/scalable/mimetypes/application-x-tamsholt3e-character.svg \
         share/icons/hicolor/scalable/mimetypes/application-x-tamsholt3e-world.svg; do
  [ -f "$prefix/$f" ] || fail "the install lacks $f"
done
[ -x "$prefix/bin/tamsholt3e" ] && [ -x "$prefix/bin/tamsholt3e-cli" ] || fail "the programs are not executable"
# Each PNG is as large as the folder it lies in says (the PNG header's width and height).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for s in 16 22 24 32 48 64 128 256 512; do
  for f in apps/$id.png mimetypes/application-x-tamsholt3e-character.png mimetypes/application-x-tamsholt3e-world.png; do
    png=$prefix/share/icons/hicolor/${s}x${s}/$f
    [ -f "$png" ] || fail "the install lacks the icon $png"
    [ "$(png_size "$png")" = "${s}x${s}" ] || fail "$png is $(png_size "$png"), not ${s}x${s}"
  done
done

# ---- the validators -----------------------------------------------------------
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -q '^Exec=tamsholt3e %F$' "$prefix/share/applications/$id.desktop" || fail "the entry does not open files"
# Every screenshot the AppStream data names is kept in the repository, at the size it gives.
grep -o 'width="[0-9]*" height="[0-9]*">[^<]*' "$prefix/share/metainfo/$id.metainfo.xml" |
  sed 's/width="\([0-9]*\)" height="\([0-9]*\)">.*\/\([^/]*\)$/\1 \2 \3/' | while read -r w h name; do
    shot=$source/docs/screenshots/$name
    [ -f "$shot" ] || fail "the screenshot $name is not in docs/screenshots"
    [ "$(png_size "$shot")" = "${w}x${h}" ] || fail "$name is $(png_size "$shot"), the data says ${w}x${h}"
  done

# ---- the file types -------------------------------------------------------------
samples=$work/samples
mkdir "$samples"
awk '/<!-- worked example: aerin.json -->/{f=1;next} f&&/^```json/{g=1;next} g&&/^```/{exit} g{print}' \
  "$source/docs/character-format.md" >"$samples/aerin.json"
[ -s "$samples/aerin.json" ] || fail "docs/character-format.md has lost its worked example"
"$build/bin/tamsholt3e-cli" character build "$samples/aerin.json" -o "$samples/aerin.tc3" \
  --campaigns "$prefix/share/tamsholt3e/campaigns" || fail "building the sample character"
cp "$samples/aerin.tc3" "$samples/character-without-extension"
cp "$prefix/share/tamsholt3e/campaigns/corerules.tw3" "$samples/corerules.tw3"
cp "$samples/corerules.tw3" "$samples/world-without-extension"
mime=$work/mime
mkdir -p "$mime/mime/packages"
cp "$prefix/share/mime/packages/$id.xml" "$mime/mime/packages/"
update-mime-database "$mime/mime" || fail "update-mime-database"
expect_type() {
  local got
  got=$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
        XDG_DATA_HOME="$work/no-user-data" XDG_DATA_DIRS="$mime" xdg-mime query filetype "$1")
  [ "$got" = "$2" ] || fail "xdg-mime says $1 is \"$got\", not $2"
}
expect_type "$samples/aerin.tc3" application/x-tamsholt3e-character
expect_type "$samples/corerules.tw3" application/x-tamsholt3e-world
expect_type "$samples/character-without-extension" application/x-tamsholt3e-character
expect_type "$samples/world-without-extension" application/x-tamsholt3e-world

# ---- a user who cannot write the prefix ---------------------------------------------
home=$work/home
mkdir "$home"
cp "$samples/aerin.json" "$home/"
chmod -R a-w "$prefix"
touch "$work/before-run"
sleep 1
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$home"
  as_user() { (cd "$home" && setpriv --reuid=65534 --regid=65534 --clear-groups -- \
               env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen "$@"); }
else
  as_user() { (cd "$home" && env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen "$@"); }
fi
as_user sh -c 'touch "$1/bin/probe" 2>/dev/null' sh "$prefix" && fail "the user can write the prefix"

as_user "$prefix/bin/tamsholt3e-cli" character build aerin.json -o aerin.tc3 >"$work/cli.log" 2>&1 ||
  fail "the installed tool cannot build the worked example: $(cat "$work/cli.log")"
as_user "$prefix/bin/tamsholt3e-cli" sheet aerin.tc3 >"$work/sheet.txt" 2>"$work/cli.log" ||
  fail "the installed tool cannot print the sheet: $(cat "$work/cli.log")"
awk '/<!-- worked example: sheet -->/{f=1;next} f&&/^```/{if(g)exit; g=1;next} g{print}' \
  "$source/docs/character-format.md" >"$work/sheet-top.txt"
[ -s "$work/sheet-top.txt" ] || fail "docs/character-format.md has lost the sheet of its worked example"
# The sheet's lines end in CR LF and are padded to the page width.
head -n "$(wc -l <"$work/sheet-top.txt")" "$work/sheet.txt" | sed 's/\r$//; s/ *$//' |
  cmp -s - "$work/sheet-top.txt" ||
  fail "the sheet printed from the installed tree differs from the worked example"
as_user "$prefix/bin/tamsholt3e-cli" character show aerin.json | grep -qx 'Hit points: 40' ||
  fail "character show from the installed tree"

as_user "$prefix/bin/tamsholt3e" nosplash --screenshots "$home/shots" aerin.tc3 >"$work/gui.log" 2>&1 ||
  fail "the installed program cannot take the screenshots: $(cat "$work/gui.log")"
[ "$(ls "$home/shots" | grep -c '^page-[0-9][0-9]\.png$')" = 14 ] || fail "not 14 screenshots"
for sub in campaigns characters charactersheets; do
  [ -d "$home/.local/share/tamsholt3e/$sub" ] || fail "the program made no $sub folder in the user's data folder"
done
[ -z "$(find "$prefix" -newer "$work/before-run" -print -quit)" ] || fail "something was written under the prefix"
echo "install tree: all checks passed"
