# Read after the platform's own rules (cmake/zig.cmake names it as the
# rules override): zig's linker takes no -v, which the Apple rules pass
# when CMake asks the compiler for its ABI.
set(CMAKE_CXX_VERBOSE_FLAG "-v")
