#!/usr/bin/env bash
# The Debian package: cpack builds it from the build tree, and dpkg-deb
# describes it with its run-time dependencies and lists the installed tree
# under /usr.
#   package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/out/tamsholt3e_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no tamsholt3e_*.deb: $(cat "$work/cpack.log")"
dpkg-deb --info "$deb" >"$work/info.txt" || fail "dpkg-deb --info"
for field in 'Package: tamsholt3e' 'Section: games' 'Architecture: '; do
  grep -q "^ $field" "$work/info.txt" || fail "the package lacks \"$field\": $(cat "$work/info.txt")"
done
version=$("$build/bin/tamsholt3e-cli" --version | awk '{print $NF}')
grep -q "^ Version: $version\$" "$work/info.txt" || fail "the package is not version $version"
depends=$(grep '^ Depends:' "$work/info.txt") || fail "the package declares no dependencies"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libstdc++6 libc6 fonts-dejavu-core; do
  echo "$depends" | grep -q "$lib" || fail "the package does not depend on $lib: $depends"
done
dpkg-deb --contents "$deb" >"$work/contents.txt"
for f in ./usr/bin/tamsholt3e ./usr/bin/tamsholt3e-cli ./usr/share/tamsholt3e/campaigns/corerules.tw3 \
         ./usr/share/applications/org.tamsholt.Tamsholt3e.desktop \
         ./usr/share/mime/packages/org.tamsholt.Tamsholt3e.xml \
         ./usr/share/icons/hicolor/scalable/apps/org.tamsholt.Tamsholt3e.svg; do
  grep -q " $f\$" "$work/contents.txt" || fail "the package lacks $f"
done
echo "package: $(basename "$deb") described and complete"
