#!/bin/sh
# Usage: man_page.sh GROFF PAGE VERSION CHANGELOG
# The page (as the build configured it) must render with no warning at all,
# its header must carry the project's version and the date of the latest
# CHANGELOG entry, and it must have every section a reader looks for.
groff=$1 page=$2 version=$3 changelog=$4
date=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$changelog" | head -n 1)" +%Y-%m-%d)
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
if ! grep -q "^\.TH JDECLS 1 $date \"jdecls $version\"" "$page"; then
  echo "the .TH line of $page does not name version $version of $date:"
  grep '^\.TH' "$page"
  status=1
fi
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" DIAGNOSTICS \
               EXAMPLES LIMITATIONS "REPORTING BUGS" AUTHORS COPYRIGHT "SEE ALSO"; do
  grep -qx "\.SH \"*$section\"*" "$page" || { echo "no section $section"; status=1; }
done
exit $status
