# Hardening as Debian builds its packages: stack protector, full RELRO with
# immediate binding, and fortified library calls.  The flags go on
# jdecls_build_options, which every target of the project links, so a
# library added or split later is covered without being named here.
# _FORTIFY_SOURCE needs the optimiser (at -O0 it only warns), so it is
# limited to the optimised configurations; the others apply to all.  A
# compiler that defines it itself when optimising (some distributions set 3)
# keeps its own level: the flag is added only where none is defined.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -O2)
# The probe asks whether the flag is needed: it succeeds where the
# compiler leaves _FORTIFY_SOURCE undefined.
check_cxx_source_compiles([=[
#ifdef _FORTIFY_SOURCE
#error fortified by the compiler itself
#endif
int main() { return 0; }]=] JDECLS_NEEDS_FORTIFY_SOURCE_FLAG)
unset(CMAKE_REQUIRED_FLAGS)
target_compile_options(jdecls_build_options INTERFACE -fstack-protector-strong)
if(JDECLS_NEEDS_FORTIFY_SOURCE_FLAG)
  target_compile_options(jdecls_build_options INTERFACE
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
endif()
target_link_options(jdecls_build_options INTERFACE -Wl,-z,relro -Wl,-z,now)
