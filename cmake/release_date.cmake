# Sets JDECLS_RELEASE_DATE (YYYY-MM-DD).  The project version is the one
# source of the version; CHANGELOG must have its entry on top, and that
# entry's date is the release date that the manual page shows.  A release
# that forgets either fails here.
file(STRINGS CHANGELOG changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^jdecls \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "CHANGELOG begins with '${changelog_top}', "
                      "not with an entry for version ${PROJECT_VERSION}")
endif()
file(STRINGS CHANGELOG changelog_sign REGEX "^ -- " LIMIT_COUNT 1)
if(NOT changelog_sign MATCHES
   ">  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "no date in the CHANGELOG line '${changelog_sign}'")
endif()
set(release_day ${CMAKE_MATCH_1})
set(release_month_name ${CMAKE_MATCH_2})
set(release_year ${CMAKE_MATCH_3})
# The day as date -R writes it ("04") or without its zero ("4").
string(REGEX REPLACE "^0" "" release_day "${release_day}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${release_month_name} release_month)
math(EXPR release_month "${release_month} + 1" OUTPUT_FORMAT DECIMAL)
if(release_month LESS 10)
  set(release_month 0${release_month})
endif()
if(release_day LESS 10)
  set(release_day 0${release_day})
endif()
set(JDECLS_RELEASE_DATE ${release_year}-${release_month}-${release_day})
