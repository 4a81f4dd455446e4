# The table builder of a cross build: jdecls-tables runs during the build,
# so it is built for the build machine, with its own compiler, in a tree of
# its own (host-tables/ in this one), or JDECLS_HOST_TABLES names one built
# before.  Either way it is the imported program jdecls-tables, which the
# grammar's custom command runs.
set(JDECLS_HOST_TABLES "" CACHE FILEPATH
    "A jdecls-tables built for the build machine, for a cross build to use")
add_executable(jdecls-tables IMPORTED GLOBAL)
if(JDECLS_HOST_TABLES)
  set_target_properties(jdecls-tables PROPERTIES IMPORTED_LOCATION ${JDECLS_HOST_TABLES})
else()
  include(ExternalProject)
  set(host_tables_dir ${PROJECT_BINARY_DIR}/host-tables)
  # Under make, a make of its own that shares the jobs of this one.
  if(CMAKE_GENERATOR MATCHES "Makefiles")
    set(host_tables_build $(MAKE) jdecls-tables)
  else()
    set(host_tables_build ${CMAKE_COMMAND} --build ${host_tables_dir} --target jdecls-tables)
  endif()
  # No toolchain file and no CMAKE_CXX_COMPILER: the build machine's compiler.
  ExternalProject_Add(jdecls_host_tables
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${host_tables_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
               -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF
    BUILD_COMMAND ${host_tables_build}
    BUILD_BYPRODUCTS ${host_tables_dir}/jdecls-tables
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  set_target_properties(jdecls-tables PROPERTIES
    IMPORTED_LOCATION ${host_tables_dir}/jdecls-tables)
  add_dependencies(jdecls-tables jdecls_host_tables)
endif()
