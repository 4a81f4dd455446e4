#!/bin/sh
# Usage: install_prefix.sh CMAKE BUILD_DIR SOURCE_DIR PREFIX PAGE
# Installs the build into a fresh prefix and checks that exactly the tool and
# its manual page land there, and that the installed tool runs on its own.
set -eu
cmake=$1 build=$2 source=$3 prefix=$4 page=$5
rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

expected='bin/jdecls
share/man/man1/jdecls.1'
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  echo "installed files differ from the expected ones"
  echo "expected:"; echo "$expected"
  echo "actual:"; echo "$actual"
  exit 1
fi
test -x "$prefix/bin/jdecls"
cmp "$page" "$prefix/share/man/man1/jdecls.1"

# Run from elsewhere, so nothing of the build tree is found by accident.
cd "$prefix"
list=$(bin/jdecls --list-class "$source/examples/Hello.java")
if [ "$list" != "examples.Hello examples.Greeting " ]; then
  echo "unexpected class list: '$list'"; exit 1
fi
main=$(bin/jdecls --print-main "$source/examples/Hello.java")
if [ "$main" != "examples.Hello " ]; then
  echo "unexpected main class: '$main'"; exit 1
fi
# A missing file proves that this is the real driver, with its diagnostics.
if err=$(bin/jdecls --list-class no-such.java 2>&1); then
  echo "a missing source file did not fail"; exit 1
fi
if [ "$err" != "bin/jdecls: error: File not found \`no-such.java'" ]; then
  echo "unexpected diagnostic: $err"; exit 1
fi
