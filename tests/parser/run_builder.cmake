# Runs jdecls-tables once and checks what it did.
#   BUILDER             the program
#   STATS               ON to pass --stats
#   GRAMMAR             the grammar file
#   OUTPUT, REPORT      passed when set (-o OUTPUT --header OUTPUT.h, --report
#                       REPORT)
#   EXPECT_STATUS       the exit status
#   EXPECT_STDOUT_FILE  when set, standard output must equal this file
#   EXPECT_STDERR       when set, a regular expression standard error must match
#   EXPECT_REPORT       when set, a regular expression the report must match
# A failing run must leave no output file behind.
set(args)
if(STATS)
  list(APPEND args --stats)
endif()
if(REPORT)
  file(REMOVE ${REPORT})
  list(APPEND args --report ${REPORT})
endif()
list(APPEND args ${GRAMMAR})
if(OUTPUT)
  file(REMOVE ${OUTPUT} ${OUTPUT}.h)
  list(APPEND args -o ${OUTPUT} --header ${OUTPUT}.h tables.h)
endif()
execute_process(COMMAND ${BUILDER} ${args}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL EXPECT_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_STATUS}\n${err}")
endif()
if(EXPECT_STDOUT_FILE)
  file(READ ${EXPECT_STDOUT_FILE} expected)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "standard output:\n${out}\nexpected:\n${expected}")
  endif()
endif()
if(EXPECT_STDERR AND NOT err MATCHES "${EXPECT_STDERR}")
  message(FATAL_ERROR "standard error:\n${err}\ndoes not match:\n${EXPECT_STDERR}")
endif()
if(EXPECT_REPORT)
  file(READ ${REPORT} report)
  if(NOT report MATCHES "${EXPECT_REPORT}")
    message(FATAL_ERROR "report:\n${report}\ndoes not match:\n${EXPECT_REPORT}")
  endif()
endif()
if(OUTPUT AND NOT status EQUAL 0)
  foreach(file ${OUTPUT} ${OUTPUT}.h)
    if(EXISTS ${file})
      message(FATAL_ERROR "a failed run left ${file} behind")
    endif()
  endforeach()
endif()
