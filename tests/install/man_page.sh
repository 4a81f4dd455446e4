#!/bin/sh
# Usage: man_page.sh GROFF PAGE VERSION
# The page must render with no warning at all, and its header must carry
# the project's version (a release that forgets to bump it shows up here).
groff=$1 page=$2 version=$3
if [ -z "$groff" ] || [ ! -x "$groff" ]; then
  echo "groff not found: skipped"
  exit 77
fi
status=0
warnings=$("$groff" -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "groff warnings for $page:"
  echo "$warnings"
  status=1
fi
if ! grep -q "^\.TH JDECLS 1 [0-9-]* \"jdecls $version\"" "$page"; then
  echo "the .TH line of $page does not name version $version:"
  grep '^\.TH' "$page"
  status=1
fi
exit $status
