# A cross build with zig's C++ toolchain, which brings the libc headers and
# libc++ of every target it knows:
#
#   cmake -S . -B build-musl -DCMAKE_TOOLCHAIN_FILE=cmake/zig.cmake \
#         -DZIG_TARGET=x86_64-linux-musl [-DZIG=/path/to/zig]
#   cmake --build build-musl --target jdecls
#
# ZIG_TARGET is a zig target triple: x86_64-linux-musl (a static binary),
# x86_64-macos, aarch64-macos.  ZIG defaults to the zig on PATH.  The
# table builder runs on the build machine, so it is built for it
# (cmake/host_tables.cmake); a cross build makes the tool alone, and its
# CLI tests run from a native build (JDECLS_CLI_BINARY).
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZIG ZIG_TARGET)
if(NOT ZIG_TARGET)
  message(FATAL_ERROR "cmake/zig.cmake: set ZIG_TARGET, e.g. -DZIG_TARGET=x86_64-linux-musl")
endif()
if(NOT ZIG)
  find_program(ZIG zig REQUIRED)
endif()

string(REPLACE "-" ";" zig_target_parts "${ZIG_TARGET}")
list(GET zig_target_parts 0 zig_arch)
list(GET zig_target_parts 1 zig_os)
if(zig_os STREQUAL "linux")
  set(CMAKE_SYSTEM_NAME Linux)
elseif(zig_os STREQUAL "macos")
  set(CMAKE_SYSTEM_NAME Darwin)
  # Nothing of the host's SDK search: zig has the headers and the libraries.
  set(CMAKE_OSX_SYSROOT "" CACHE PATH "" FORCE)
  set(CMAKE_OSX_DEPLOYMENT_TARGET "" CACHE STRING "" FORCE)
else()
  message(FATAL_ERROR "cmake/zig.cmake: no system name known for ${ZIG_TARGET}")
endif()
set(CMAKE_SYSTEM_PROCESSOR ${zig_arch})

set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/zig_rules.cmake)

# The first word is the program, the rest mandatory arguments.
set(CMAKE_CXX_COMPILER "${ZIG}" c++ -target ${ZIG_TARGET})
set(CMAKE_CXX_ARCHIVE_CREATE "\"${ZIG}\" ar qc <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "\"${ZIG}\" ar q <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "\"${ZIG}\" ranlib <TARGET>")
if(ZIG_TARGET MATCHES "-musl$")
  set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
endif()
# Optimising across files is the native build's: a cross build shows that
# the tool builds, and on musl that it behaves.
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION OFF)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
