#!/bin/sh
# Usage: debian_package.sh CPACK BUILD_DIR SOURCE_DIR WORK_DIR VERSION CONFIG [LINTIAN]
# Builds the Debian package from the build tree and checks its control
# fields, its file list, the copyright file and the changelog, that the
# binary is stripped and hardened, that the packaged binary runs, and what
# lintian says of it when lintian is installed.
set -eu
cpack=$1 build=$2 source=$3 work=$4 version=$5 config=$6 lintian=${7:-}
if ! command -v dpkg-deb >/dev/null; then
  echo "dpkg-deb not found (not a Debian system): skipped"
  exit 77
fi
# Without it cpack fails, because Depends is computed from the binary.
command -v dpkg-shlibdeps >/dev/null || {
  echo "dpkg-shlibdeps not found (install the package dpkg-dev): skipped"; exit 77; }
# CPack's DEB generator runs file(1) on every packaged file.
command -v file >/dev/null || {
  echo "file not found (install the package file): skipped"; exit 77; }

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

files=$(dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | LC_ALL=C sort)
expected='./usr/bin/jdecls
./usr/share/doc/jdecls/changelog.gz
./usr/share/doc/jdecls/copyright
./usr/share/man/man1/jdecls.1.gz'
if [ "$files" != "$expected" ]; then
  echo "the package's files differ from the expected ones"
  echo "expected:"; echo "$expected"
  echo "actual:"; echo "$files"
  status=1
fi

dpkg-deb -x "$deb" "$work/root"
root=$work/root
binary="$root/usr/bin/jdecls"
list=$("$binary" --list-class "$source/examples/Hello.java") ||
  { echo "the packaged binary does not run"; status=1; }
[ "$list" = "examples.Hello examples.Greeting " ] ||
  { echo "the packaged binary lists '$list'"; status=1; }

# The page as the build configured it, compressed without name or time, so
# equal pages give equal bytes.
gzip -t "$root/usr/share/man/man1/jdecls.1.gz" &&
  zcat "$root/usr/share/man/man1/jdecls.1.gz" | cmp -s - "$build/doc/jdecls.1" ||
  { echo "jdecls.1.gz is not the configured manual page, gzipped"; status=1; }
for gz in usr/share/man/man1/jdecls.1.gz usr/share/doc/jdecls/changelog.gz; do
  # Bytes 4 to 7 of a gzip header are the time stamp; flag 8 means a name.
  header=$(od -An -tx1 -N8 "$root/$gz" | tr -d ' \n')
  case $header in
    1f8b080[0-7]00000000) ;;
    *) echo "$gz was not made with gzip -n: header $header"; status=1 ;;
  esac
done
zcat "$root/usr/share/doc/jdecls/changelog.gz" | cmp -s - "$source/CHANGELOG" ||
  { echo "changelog.gz is not CHANGELOG"; status=1; }
copyright="$root/usr/share/doc/jdecls/copyright"
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' &&
  grep -qx 'License: Apache-2.0' "$copyright" ||
  { echo "copyright is not a machine-readable Apache-2.0 copyright file"; status=1; }

# Stripped as Debian strips: no symbol table and no compiler notes.
sections=$(readelf -SW "$binary")
for section in .symtab .comment .debug_info; do
  if echo "$sections" | grep -qF " $section "; then
    echo "the packaged binary keeps its $section section"; status=1
  fi
done
# Hardened as Debian builds: full RELRO with immediate binding, stack
# protector, and (optimised builds only) fortified calls.  The dynamic
# symbols survive stripping, so they show what the code calls.
readelf -lW "$binary" | grep -q GNU_RELRO || { echo "no RELRO"; status=1; }
readelf -dW "$binary" | grep -q 'FLAGS.*BIND_NOW\|FLAGS_1.*NOW' ||
  { echo "no BIND_NOW"; status=1; }
symbols=$(readelf --dyn-syms -W "$binary")
echo "$symbols" | grep -q '__stack_chk_fail' || { echo "no stack protector"; status=1; }
case $config in
  Release|RelWithDebInfo|MinSizeRel)
    echo "$symbols" | grep -q '__[a-z]*_chk\b' ||
      { echo "no fortified calls in a $config build"; status=1; } ;;
esac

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

# Lintian, with every tag it has but one, must have nothing to say.
if [ -n "$lintian" ] && [ -x "$lintian" ]; then
  # spelling-error-in-binary reads the machine code too, where a jump can
  # spell a word ("wTH" was seen); the tool's own texts are pinned by the
  # CLI tests instead.
  tags=$("$lintian" --pedantic --display-info --display-experimental \
    --suppress-tags spelling-error-in-binary "$deb" 2>/dev/null) || true
  if [ -n "$tags" ]; then
    echo "lintian on $deb:"; echo "$tags"; status=1
  fi
else
  echo "lintian not found: its check is left out"
fi
exit $status
