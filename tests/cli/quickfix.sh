#!/bin/sh
# Usage: quickfix.sh JDECLS
# The --warn-stops lines open in an editor at the token where the parse
# stopped: vim reads them as a quickfix list (its default errorformat, the
# one compilers' messages use) and lands on the `<` of each file, the
# name as given, a name with a blank included.
# Exit 77 (skipped) without vim.
set -eu
jdecls=$1
command -v vim >/dev/null || { echo "vim not found: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir sub
printf 'class A {\n  int x<T>;\n}\n' > sub/W.java
printf 'package p;\n\nclass B<T> {}\n' > 'B b.java'
"$jdecls" --list-class --warn-stops sub/W.java 'B b.java' > /dev/null 2> stops.txt
for n in 1 2; do
  vim -es -u NONE -i NONE -c 'cgetfile stops.txt' -c "cc $n" \
    -c 'call writefile([expand("%") . ":" . line(".") . ":" . getline(".")[col(".") - 1]], "at.txt")' \
    -c 'qa!'
  cat at.txt
done > landed.txt
printf 'sub/W.java:2:<\nB b.java:3:<\n' > expected.txt
if ! cmp -s expected.txt landed.txt; then
  echo "warnings:"; cat stops.txt
  echo "expected:"; cat expected.txt
  echo "vim landed at:"; cat landed.txt
  exit 1
fi
echo "vim opens each warning at its token"
