# Hardening as Debian builds its packages: stack protector, full RELRO with
# immediate binding, and fortified library calls.  The flags go on
# jdecls_build_options, which every target of the project links, so a
# library added or split later is covered without being named here.
# _FORTIFY_SOURCE needs the optimiser (at -O0 it only warns), so it is
# limited to the optimised configurations; the others apply to all.
# -U first: some compilers define _FORTIFY_SOURCE themselves, and a second
# definition with another value is a warning.
target_compile_options(jdecls_build_options INTERFACE -fstack-protector-strong
  "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
target_link_options(jdecls_build_options INTERFACE -Wl,-z,relro -Wl,-z,now)
