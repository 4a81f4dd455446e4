# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged tree of the Debian
# package, after the install rules and before the archive is made: what
# Debian policy asks of a package but not of an install into a prefix.
# The install into a prefix keeps its plain manual page and binary.
#
# The source package has nothing of this.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

# CPACK_JDECLS_SOURCE_DIR and CPACK_JDECLS_STRIP come from the CPack config.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/jdecls")

# gzip -9n: best compression, and no name or time stamp in the header, so
# the same page gives the same bytes in every build.
function(compress_into source target)
  execute_process(COMMAND gzip -9nc "${source}" OUTPUT_FILE "${target}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${source}")
  endif()
endfunction()

set(page "${root}/share/man/man1/jdecls.1")
compress_into("${page}" "${page}.gz")
file(REMOVE "${page}")

file(MAKE_DIRECTORY "${doc}")
file(COPY "${CPACK_JDECLS_SOURCE_DIR}/doc/copyright" DESTINATION "${doc}")
compress_into("${CPACK_JDECLS_SOURCE_DIR}/CHANGELOG" "${doc}/changelog.gz")
file(CHMOD "${doc}/copyright" "${doc}/changelog.gz" "${page}.gz"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# As Debian strips: the symbols, and the sections that only record the
# compiler versions.
execute_process(COMMAND "${CPACK_JDECLS_STRIP}" --remove-section=.comment
                        --remove-section=.note "${root}/bin/jdecls"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "strip failed on ${root}/bin/jdecls")
endif()
