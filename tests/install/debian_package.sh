#!/bin/sh
# Usage: debian_package.sh CPACK BUILD_DIR SOURCE_DIR WORK_DIR VERSION
# Builds the Debian package from the build tree and checks its control
# fields, its file list, and that the packaged binary runs.
set -eu
cpack=$1 build=$2 source=$3 work=$4 version=$5
if ! command -v dpkg-deb >/dev/null; then
  echo "dpkg-deb not found (not a Debian system): skipped"
  exit 77
fi
# Without it cpack fails, because Depends is computed from the binary.
command -v dpkg-shlibdeps >/dev/null || {
  echo "dpkg-shlibdeps not found: install the package dpkg-dev"; exit 1; }

rm -rf "$work"
mkdir -p "$work"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
deb="$work/jdecls_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "no package $deb"; ls "$work"; exit 1; }

status=0
field() { dpkg-deb -f "$deb" "$1"; }
check_field() {
  if [ "$(field "$1")" != "$2" ]; then
    echo "$1: expected '$2', got '$(field "$1")'"; status=1
  fi
}
check_field Package jdecls
check_field Version "$version"
check_field Architecture "$arch"
check_field Section devel
[ -n "$(field Maintainer)" ] || { echo "no Maintainer"; status=1; }
# Computed by dpkg-shlibdeps, which gives libc6 a minimum version.
depends=$(field Depends)
case "$depends" in
  *"libc6 (>= "*) ;;
  *) echo "Depends lacks a versioned libc6: '$depends'"; status=1 ;;
esac

files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for want in ./usr/bin/jdecls ./usr/share/man/man1/jdecls.1; do
  echo "$files" | grep -qx "$want" || { echo "package lacks $want"; status=1; }
done
if echo "$files" | grep -q 'jdecls-tokens\|jdecls-tables'; then
  echo "package holds developer tools:"; echo "$files"; status=1
fi
# Only directories and the two files: nothing else may slip in.
others=$(echo "$files" | grep -v '/$' | grep -vx './usr/bin/jdecls' |
         grep -vx './usr/share/man/man1/jdecls.1' || true)
[ -z "$others" ] || { echo "unexpected files in the package:"; echo "$others"; status=1; }

dpkg-deb -x "$deb" "$work/root"
binary="$work/root/usr/bin/jdecls"
list=$("$binary" --list-class "$source/examples/Hello.java") ||
  { echo "the packaged binary does not run"; status=1; }
[ "$list" = "examples.Hello examples.Greeting " ] ||
  { echo "the packaged binary lists '$list'"; status=1; }
# Every shared library the binary asks for must come from a package that
# Depends names, whatever the code comes to link against later.
for lib in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  path=$(ldd "$binary" | awk -v lib="$lib" '$1 == lib { print $3 }')
  # ldd may name /lib where dpkg recorded /usr/lib (merged /usr).
  owner=$(dpkg -S "$path" "/usr$path" 2>/dev/null | sed 's/[:,].*//' | head -n 1)
  if [ -z "$owner" ]; then
    echo "no package owns $lib ($path)"; status=1
  elif ! echo ", $depends," | grep -q ", *$owner[ ,(]"; then
    echo "Depends '$depends' does not cover $lib from $owner"; status=1
  fi
done
exit $status
