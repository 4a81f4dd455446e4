# Hardening as Debian builds its packages: stack protector, full RELRO with
# immediate binding, and fortified library calls.  It applies to the tool
# and to every library target it links, found through their link lists, so
# a library added or split later is covered without being named here.
# _FORTIFY_SOURCE needs the optimiser (at -O0 it only warns), so it is
# limited to the optimised configurations; the others apply to all.

function(jdecls_harden_target target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  get_target_property(done ${target} JDECLS_HARDENED)
  if(done)
    return()
  endif()
  set_target_properties(${target} PROPERTIES JDECLS_HARDENED ON)
  # -U first: some compilers define _FORTIFY_SOURCE themselves, and a
  # second definition with another value is a warning.
  target_compile_options(${target} PRIVATE -fstack-protector-strong
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
  endif()
  get_target_property(libraries ${target} LINK_LIBRARIES)
  if(libraries)
    foreach(library IN LISTS libraries)
      if(TARGET ${library})
        jdecls_harden_target(${library})
      endif()
    endforeach()
  endif()
endfunction()

jdecls_harden_target(jdecls)
