# jdecls_add_grammar(NAME FILE): the tables of grammar NAME, built from the
# grammar file FILE (relative to the source root, or absolute) by
# jdecls-tables at build time, as the static library jdecls_grammar_NAME.
# Its header, included as "grammars/NAME_grammar.h", declares everything in
# the namespace NAME_grammar; FILE must say "%grammar NAME".  Nothing
# generated is kept in git.
function(jdecls_add_grammar name file)
  set(dir ${PROJECT_BINARY_DIR}/grammars)
  set(header ${dir}/${name}_grammar.h)
  set(source ${dir}/${name}_grammar.cpp)
  if(IS_ABSOLUTE ${file})
    set(path ${file})
  else()
    set(path ${PROJECT_SOURCE_DIR}/${file})
  endif()
  # Run from the source root so that the generated files name a grammar of
  # the checkout by its relative path, whatever the checkout's path.
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND jdecls-tables --name ${name} ${file} -o ${source}
            --header ${header} grammars/${name}_grammar.h
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DEPENDS jdecls-tables ${path}
    COMMENT "Building the parser tables of grammar ${name} from ${file}"
    VERBATIM)
  add_library(jdecls_grammar_${name} STATIC ${source} ${header})
  target_include_directories(jdecls_grammar_${name} PUBLIC ${PROJECT_BINARY_DIR})
  target_link_libraries(jdecls_grammar_${name} PUBLIC jdecls_build_options)
endfunction()
