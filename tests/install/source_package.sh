#!/bin/sh
# Usage: source_package.sh CPACK BUILD_DIR SOURCE_DIR WORK_DIR VERSION
# The source package holds the checkout's files and nothing of a build tree
# or of git, wherever the build tree lies.
set -eu
cpack=$1 build=$2 source=$3 work=$4 version=$5
rm -rf "$work"
mkdir -p "$work"
"$cpack" --config "$build/CPackSourceConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; exit 1; }
tarball="$work/jdecls-$version-Source.tar.gz"
[ -f "$tarball" ] || { echo "no source package $tarball"; ls "$work"; exit 1; }
files=$(tar -tzf "$tarball" | sed "s|^jdecls-$version-Source/||")
status=0
for want in .gitignore CMakeLists.txt LICENSE CHANGELOG doc/jdecls.1.in driver/main.cpp; do
  echo "$files" | grep -qx "$want" || { echo "source package lacks $want"; status=1; }
done
strays=$(echo "$files" | grep -E '^(build[^/]*|\.git)(/|$)|CMakeCache\.txt|_CPack_Packages' || true)
[ -z "$strays" ] || { echo "source package holds build or git files:"; echo "$strays" | head; status=1; }
exit $status
